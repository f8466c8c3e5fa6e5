// The text of a recording: what the platform answered a game, in the order
// the game asked, so that another run of the same game code can be given
// the same answers and must come to the same state.
//
//   yojishot-recording 1                   the format and its version
//   game 1.1.0                             the game's version
//   material built-in 0123456789abcdef     the idioms in play, by digest
//   seed 1234                              the random draws' seed
//   checkpoint-every 60
//   lists 1 my-words.tsv                   the word lists of the command line
//   read record2.dat ok AAAB...            a call with its answer: the name,
//                                          then escaped fields
//   date 2026-12-14                        the day the game asked for
//   f 5 w 11 0 0                           one frame's small answers, ending
//                                          with its flip
//   - P0,27 m0 m0                          small answers that end no frame
//   check 60 89ab... score 0, ...          the state's digest and its words
//   end 5123 0                             frames played and the exit status
//
// Small answers: a number is a clock reading, that many ms after the one
// before; w and p are a wait and a poll that brought no event; W and P
// followed by kind,code,x,faces are the event they brought (trailing zeros
// left out; faces names a pad's buttons as media::PadFaces numbers them);
// m followed by the result is a music command, with :reply when the
// game asked for a reply.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/platform.h"

namespace replay {

inline constexpr std::string_view kMagic = "yojishot-recording";
// Format 2 keeps the day the game saw (the spaced review's calendar). A
// recording of format 1 replays the game as it was then: its practice was
// of the most missed words, with no calendar.
inline constexpr int kFormatVersion = 2;
inline constexpr int kOldestFormatVersion = 1;
inline constexpr int kFirstFormatWithCalendar = 2;
inline constexpr int kCheckpointEvery = 60;
// Room for a saved file or a word list of a megabyte, as base64, on one line.
inline constexpr size_t kLongestLine = 2 * 1024 * 1024;

// The quiz material a game plays: the built-in table or a player's list.
struct Material {
  std::string name;
  std::string digest;  // 16 hexadecimal digits
  bool operator==(const Material&) const = default;
};

struct Header {
  int format = kFormatVersion;
  std::string gameVersion;
  Material material;
  uint64_t seed = 0;
  int checkpointEvery = kCheckpointEvery;
  // The --list files as the command line named them: the replayed game asks
  // for them by these names and is answered from the recording.
  std::vector<std::string> lists;
};

// Every answer and mark of a recording, one at a time.
enum class ItemKind : uint8_t { Clock, Wait, Poll, Music, Flip, Call, Check, End, Damaged, Eof };

struct Item {
  ItemKind kind = ItemKind::Eof;
  int line = 0;                            // where it stands in the file
  uint32_t clockStep = 0;                  // Clock
  std::optional<media::InputEvent> event;  // Wait, Poll
  int musicResult = 0;                     // Music
  std::optional<std::string> reply;        // Music
  std::string name;                        // Call; Damaged: what is wrong
  std::vector<std::string> fields;         // Call
  int64_t frame = 0;                       // Check, End
  std::string digest, words;               // Check
  int status = 0;                          // End
};

// What an item is, for messages: "a clock reading", "the call read", ...
std::string Describe(ItemKind kind, std::string_view callName = {});
std::string Describe(const Item& item);

// 64-bit FNV-1a, as 16 hexadecimal digits.
std::string Digest(std::string_view bytes);

// Fields of a call: any bytes, on one line without blanks ("-" is empty).
std::string Escape(std::string_view text);
bool Unescape(std::string_view field, std::string& text);
std::string Base64(std::string_view bytes);
bool FromBase64(std::string_view text, std::string& bytes);

// Writes a recording as the answers come, a line at a time; every flip,
// call and mark reaches the file at once, so a crash keeps what was played.
class Writer {
 public:
  explicit Writer(std::ostream& out) : out_(out) {}

  void WriteHeader(const Header& header);
  void Clock(uint32_t step);
  void Event(bool waited, const std::optional<media::InputEvent>& event);
  void Music(int result, const std::string* reply);
  void Flip();
  void Call(std::string_view name, std::span<const std::string> fields);
  void Check(int64_t frame, const std::string& digest, const std::string& words);
  void End(int64_t frames, int status);

  // False once a write failed; `Error` names the cause.
  bool Good() const { return good_; }

 private:
  void Line(const std::string& text);
  void Token(std::string_view token);
  void FlushSmallAnswers();

  std::ostream& out_;
  std::string pending_;  // the small answers since the last line
  bool good_ = true;
};

// What opening a recording found: a header, or why the file cannot be
// replayed at all (refused: another format, not a recording) or where its
// header is damaged.
struct Opening {
  std::optional<Header> header;
  std::string refusal;
  std::string damage;
};

// Reads a recording a line at a time, no line longer than kLongestLine.
class Reader {
 public:
  explicit Reader(std::istream& in) : in_(in) {}

  Opening ReadHeader();
  // The next item; Damaged (with the line and what is wrong) or Eof stay.
  const Item& Peek();
  Item Take();
  int LineNumber() const { return lineNumber_; }

 private:
  bool NextLine(std::string& line, std::string& damage);
  void ParseLine();
  void ParseSmallAnswers(std::string_view rest, bool flip);

  std::istream& in_;
  int lineNumber_ = 0;
  std::vector<Item> items_;  // of the current line, not yet taken
  size_t next_ = 0;
};

}  // namespace replay
