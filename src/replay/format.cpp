/*
 * Defines the text layout of a recording, and the Writer and Reader that produce and consume it. A
 * recording opens with a fixed header: magic and format, game version, material, seed, checkpoint
 * interval and list names. After the header, each frame's small answers (clock steps, input waits
 * and polls, music results) are gathered as tokens and written on one "f" line when the frame
 * flips. They are flushed early on a "-" line when a call, checkpoint or end line must come first.
 * Fields are escaped so that none holds a blank, and "-" stands for an empty field. The Reader
 * parses one line at a time into queued Items, and Peek and Take hand them out.
 */
#include "replay/format.h"

#include "replay/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace replay {

namespace {

// Recordings keep an event's kind by its number, so kinds of input are only
// ever added after the last; one put in between would change old recordings.
static_assert(static_cast<int>(media::InputKind::Wheel) == 7);

// The index of each letter equals the six-bit value it encodes.
constexpr char kBase64Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Words separated by single blanks, as the writer puts them.
std::vector<std::string_view> Words(std::string_view line) {
  // Splits at every blank, so "a  b" gives "a", "", "b", and a line that begins with a blank gives
  // an empty first word. A single trailing blank adds no word.
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t blank = line.find(' ');
    words.push_back(line.substr(0, blank));
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  return words;
}

template <typename T>
bool Number(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number in T's range, so for example 300 fails for a uint8_t.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool Real(std::string_view text, double& value) { return ParseReal(text, value); }

std::string Decimal(double value) { return RealText(value); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Returns -1 for '=' and for any character outside the alphabet.
int Base64Value(char c) {
  for (int i = 0; i < 64; ++i)
    if (kBase64Letters[i] == c) return i;
  return -1;
}

// kind[,code[,x[,faces]]] of an event.
bool ParseEvent(std::string_view text, media::InputEvent& event) {
  // Splits at commas. Empty text still gives one empty part, so parts[0] always exists.
  const std::vector<std::string_view> parts = [&] {
    std::vector<std::string_view> out;
    for (size_t comma; (comma = text.find(',')) != std::string_view::npos; text.remove_prefix(comma + 1))
      out.push_back(text.substr(0, comma));
    out.push_back(text);
    return out;
  }();
  uint8_t kind = 0, faces = 0;
  int code = 0;
  double x = 0.0;
  // Parts that are absent keep their zero defaults.
  if (parts.size() > 4 || !Number(parts[0], kind)) return false;
  if (parts.size() > 1 && !Number(parts[1], code)) return false;
  if (parts.size() > 2 && !Real(parts[2], x)) return false;
  // Faces are bounded by kPadFacesCount, so the cast below always gives a known value.
  if (parts.size() > 3 && (!Number(parts[3], faces) || faces >= media::kPadFacesCount)) return false;
  // Any kind is kept as it came: a kind the game does not know does nothing.
  event = {static_cast<media::InputKind>(kind), code, x, static_cast<media::PadFaces>(faces)};
  return true;
}

std::string EventToken(bool waited, const media::InputEvent& event) {
  // 'W' marks a wait and 'P' a poll, followed by the kind's number.
  std::string token = (waited ? "W" : "P") + std::to_string(static_cast<int>(event.kind));
  const bool faces = event.faces != media::PadFaces::Xbox;
  // Trailing fields that hold defaults are dropped. A field is written when it or any later field
  // is needed. Example: a poll of kind 2 with code 5, x 0 and default faces is "P2,5".
  if (event.code != 0 || event.x != 0.0 || faces) token += "," + std::to_string(event.code);
  if (event.x != 0.0 || faces) token += "," + Decimal(event.x);
  if (faces) token += "," + std::to_string(static_cast<int>(event.faces));
  return token;
}

// The whole message goes into name, and Describe returns it as it is.
Item Damage(int line, std::string what) {
  Item item;
  item.kind = ItemKind::Damaged;
  item.line = line;
  item.name = std::move(what);
  return item;
}

}  // namespace

std::string Describe(ItemKind kind, std::string_view callName) {
  switch (kind) {
    case ItemKind::Clock: return "a clock reading";
    case ItemKind::Wait: return "a wait for input";
    case ItemKind::Poll: return "a look for input";
    case ItemKind::Music: return "a music command";
    case ItemKind::Flip: return "the end of a frame";
    case ItemKind::Call: return "the call '" + std::string(callName) + "'";
    case ItemKind::Check: return "a checkpoint";
    case ItemKind::End: return "the end of the program";
    case ItemKind::Damaged: return "damage";
    case ItemKind::Eof: return "the end of the file";
  }
  return "something unknown";
}

std::string Describe(const Item& item) {
  if (item.kind == ItemKind::Damaged) return item.name;
  return Describe(item.kind, item.name);
}

std::string Digest(std::string_view bytes) {
  // A 64-bit FNV-1a hash, printed as 16 lowercase hex digits. ParseLine checks a checkpoint's
  // digest for that length.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string Escape(std::string_view text) {
  // An empty text becomes "-", and a literal "-" is escaped so the two stay distinct.
  if (text.empty()) return "-";
  if (text == "-") return "%2D";
  std::string out;
  for (unsigned char c : text) {
    // Blanks, control bytes, '%' and DEL become %XX; for example "a b" becomes "a%20b". Bytes from
    // 0x80 up pass through, so UTF-8 stays readable.
    if (c > ' ' && c != '%' && c != 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

bool Unescape(std::string_view field, std::string& text) {
  text.clear();
  // Escape never writes an empty field, so an empty field counts as damage.
  if (field == "-") return true;
  if (field.empty()) return false;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    // Two hex digits must follow the '%', so "%4" at the end of a field fails.
    if (i + 2 >= field.size()) return false;
    const int hi = HexDigit(field[i + 1]), lo = HexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return false;
    text += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Each 3 bytes become 4 letters, and a short last group is padded with '='. Example: "ab"
  // becomes "YWI=".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
    out += kBase64Letters[group >> 18 & 63];
    out += kBase64Letters[group >> 12 & 63];
    out += i + 1 < bytes.size() ? kBase64Letters[group >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64Letters[group & 63] : '=';
  }
  return out;
}

bool FromBase64(std::string_view text, std::string& bytes) {
  bytes.clear();
  // Padding is honoured only in the last group. A '=' anywhere else fails in Base64Value.
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    // Rejects a single '=' that comes before a letter, as in "AB=C".
    if (pad == 1 && text[i + 2] == '=') return false;
    uint32_t group = 0;
    for (int k = 0; k < 4; ++k) {
      // Padded positions count as zero bits.
      const int v = k >= 4 - pad ? 0 : Base64Value(text[i + k]);
      if (v < 0) return false;
      group = group << 6 | static_cast<uint32_t>(v);
    }
    bytes += static_cast<char>(group >> 16 & 0xFF);
    // Two pads leave one byte and one pad leaves two.
    if (pad < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
    if (pad < 1) bytes += static_cast<char>(group & 0xFF);
  }
  return true;
}

// Writer

void Writer::Line(const std::string& text) {
  // After the first failed write good_ stays false, and every later line is dropped.
  if (!good_) return;
  out_ << text << '\n';
  // Each line is flushed at once, so everything written so far reaches the stream before the next
  // step.
  out_.flush();
  good_ = static_cast<bool>(out_);
}

void Writer::Token(std::string_view token) {
  // Every token starts with a blank. That makes Flip's line "f 12 P3", and just "f" when nothing
  // is pending.
  pending_ += ' ';
  pending_ += token;
}

void Writer::FlushSmallAnswers() {
  if (pending_.empty()) return;
  // Answers gathered before a call go out ahead of it, so the reader sees them in the same order.
  // Nothing is written when none are pending.
  Line("-" + pending_);
  pending_.clear();
}

void Writer::WriteHeader(const Header& header) {
  // The magic and format come first, and ReadHeader checks them before reading anything else.
  Line(std::string(kMagic) + " " + std::to_string(header.format));
  Line("game " + Escape(header.gameVersion));
  Line("material " + Escape(header.material.name) + " " + Escape(header.material.digest));
  Line("seed " + std::to_string(header.seed));
  Line("checkpoint-every " + std::to_string(header.checkpointEvery));
  // The count comes before the names; the reader's count-less field uses it to know how many words
  // to expect.
  std::string lists = "lists " + std::to_string(header.lists.size());
  for (const std::string& list : header.lists) lists += " " + Escape(list);
  Line(lists);
}

void Writer::Clock(uint32_t step) { Token(std::to_string(step)); }

void Writer::Event(bool waited, const std::optional<media::InputEvent>& event) {
  // "w" and "p" stand for a wait or a poll that returned no event.
  Token(event ? EventToken(waited, *event) : waited ? "w" : "p");
}

void Writer::Music(int result, const std::string* reply) {
  // The reply is added after a colon only when one is given. The reader splits at the first colon,
  // which follows the numeric result.
  Token("m" + std::to_string(result) + (reply ? ":" + Escape(*reply) : ""));
}

void Writer::Flip() {
  // Written even with no tokens, so there is one "f" line per frame.
  Line("f" + pending_);
  pending_.clear();
}

void Writer::Call(std::string_view name, std::span<const std::string> fields) {
  // Each field is escaped into one blank-free word.
  FlushSmallAnswers();
  std::string line(name);
  for (const std::string& field : fields) line += " " + Escape(field);
  Line(line);
}

void Writer::Check(int64_t frame, const std::string& digest, const std::string& words) {
  FlushSmallAnswers();
  // The words are not escaped. The reader takes everything after the digest as the words.
  Line("check " + std::to_string(frame) + " " + digest + " " + words);
}

void Writer::End(int64_t frames, int status) {
  FlushSmallAnswers();
  Line("end " + std::to_string(frames) + " " + std::to_string(status));
}

// Reader

bool Reader::NextLine(std::string& line, std::string& damage) {
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  for (;;) {
    // Bytes come straight from the buffer. A missing buffer counts as the end of the input.
    const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // Reaching the end with nothing read is a clean end. Reaching it with a partial line is
      // damage.
      if (line.empty()) return false;
      ++lineNumber_;
      damage = "the line is cut short";
      return false;
    }
    if (c == '\n') break;
    // The length is checked before appending, so a line longer than kLongestLine bytes is damage
    // rather than being cut.
    if (line.size() == kLongestLine) {
      ++lineNumber_;
      damage = "the line is longer than " + std::to_string(kLongestLine) + " bytes";
      return false;
    }
    line += static_cast<char>(c);
  }
  ++lineNumber_;
  // One '\r' is dropped so that lines ending in CRLF read the same.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

Opening Reader::ReadHeader() {
  Opening opening;
  std::string line, damage;
  const bool first = NextLine(line, damage);
  const std::vector<std::string_view> magic = Words(line);
  int format = 0;
  // The first line must be exactly two words: the magic and a number.
  if (!first || magic.size() != 2 || magic[0] != kMagic || !Number(magic[1], format)) {
    opening.refusal = "it is not a yojishot recording";
    return opening;
  }
  if (format < kOldestFormatVersion || format > kFormatVersion) {
    opening.refusal = "it is a recording of format " + std::to_string(format) + "; this yojishot reads formats " +
                      std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion);
    return opening;
  }
  Header header;
  header.format = format;
  // count: the number of words after the key; none: as many as the first says.
  const auto field = [&](std::string_view key, std::optional<size_t> count) -> std::vector<std::string_view> {
    // Once damage is set, later fields return nothing, so the first damage is the one reported.
    if (!damage.empty()) return {};
    if (!NextLine(line, damage)) {
      if (damage.empty()) damage = "the header ends before its '" + std::string(key) + "' line";
      // After a clean end the line number was not advanced, so one is added to name the missing
      // line.
      damage = "line " + std::to_string(lineNumber_ + (line.empty() ? 1 : 0)) + ": " + damage;
      return {};
    }
    std::vector<std::string_view> words = Words(line);
    size_t listed = 0;
    // With no count given, the second word gives the list's size. Example: "lists 2 a b" makes
    // count 3, which matches 4 words.
    if (!count && words.size() >= 2 && Number(words[1], listed) && listed < words.size()) count = listed + 1;
    if (!count || words.size() != *count + 1 || words[0] != key) {
      damage = "line " + std::to_string(lineNumber_) + ": expected the header's '" + std::string(key) + "' line";
      return {};
    }
    // For the lists line the first word returned is the count, so the names start at index 1.
    return {words.begin() + 1, words.end()};
  };
  const auto bad = [&](std::string_view what) {
    // Only the first damage is kept.
    if (damage.empty()) damage = "line " + std::to_string(lineNumber_) + ": " + std::string(what);
  };
  // An empty result means field has already recorded the damage.
  if (auto w = field("game", 1); !w.empty() && !Unescape(w[0], header.gameVersion)) bad("a damaged game version");
  if (auto w = field("material", 2);
      !w.empty() && (!Unescape(w[0], header.material.name) || !Unescape(w[1], header.material.digest)))
    bad("a damaged material");
  if (auto w = field("seed", 1); !w.empty() && !Number(w[0], header.seed)) bad("a damaged seed");
  if (auto w = field("checkpoint-every", 1);
      !w.empty() && (!Number(w[0], header.checkpointEvery) || header.checkpointEvery < 1))
    bad("a damaged checkpoint interval");
  if (auto w = field("lists", std::nullopt); !w.empty())
    for (size_t i = 1; i < w.size(); ++i)
      if (!Unescape(w[i], header.lists.emplace_back())) bad("a damaged list name");
  if (!damage.empty()) {
    opening.damage = damage;
    return opening;
  }
  opening.header = header;
  return opening;
}

void Reader::ParseSmallAnswers(std::string_view rest, bool flip) {
  // The first bad token ends the line with a damage item, and the line's flip is not added.
  for (std::string_view token : Words(rest)) {
    Item item;
    item.line = lineNumber_;
    // An empty token, from two blanks in a row, falls through to the damage case.
    const char first = token.empty() ? ' ' : token[0];
    bool ok = true;
    if (first >= '0' && first <= '9') {
      item.kind = ItemKind::Clock;
      ok = Number(token, item.clockStep);
    } else if (token == "w" || token == "p") {
      item.kind = token == "w" ? ItemKind::Wait : ItemKind::Poll;
    } else if (first == 'W' || first == 'P') {
      item.kind = first == 'W' ? ItemKind::Wait : ItemKind::Poll;
      media::InputEvent event;
      ok = ParseEvent(token.substr(1), event);
      item.event = event;
    } else if (first == 'm') {
      item.kind = ItemKind::Music;
      const size_t colon = token.find(':');
      // The number lies between 'm' and the colon. Example: "m0:ok" reads "0" as the result and
      // "ok" as the reply.
      ok = Number(token.substr(1, colon == std::string_view::npos ? colon : colon - 1), item.musicResult);
      if (ok && colon != std::string_view::npos) {
        std::string reply;
        ok = Unescape(token.substr(colon + 1), reply);
        item.reply = reply;
      }
    } else {
      ok = false;
    }
    if (!ok) {
      // The token is cut to 40 characters so the message stays short.
      items_.push_back(Damage(lineNumber_, "line " + std::to_string(lineNumber_) + ": '" +
                                               std::string(token.substr(0, 40)) + "' is not an answer"));
      return;
    }
    items_.push_back(std::move(item));
  }
  if (flip) {
    Item item;
    item.kind = ItemKind::Flip;
    item.line = lineNumber_;
    items_.push_back(item);
  }
}

void Reader::ParseLine() {
  std::string line, damage;
  if (!NextLine(line, damage)) {
    if (damage.empty()) {
      Item eof;
      // Placed one line past the last line read, where the input ended.
      eof.line = lineNumber_ + 1;
      items_.push_back(eof);
    } else {
      items_.push_back(Damage(lineNumber_, "line " + std::to_string(lineNumber_) + ": " + damage));
    }
    return;
  }
  const auto damaged = [&](const std::string& what) {
    items_.push_back(Damage(lineNumber_, "line " + std::to_string(lineNumber_) + ": " + what));
  };
  // Every line the Writer writes has at least a head word, so an empty line is damage.
  if (line.empty()) return damaged("an empty line");
  const std::vector<std::string_view> words = Words(line);
  const std::string_view head = words[0];
  // rest is the line after the head and its blank, and is empty when the line is only the head.
  const std::string_view rest = head.size() < line.size() ? std::string_view(line).substr(head.size() + 1) : "";
  if (head.empty()) return damaged("a line that begins with a blank");
  if (head == "f" || head == "-") return ParseSmallAnswers(rest, head == "f");
  Item item;
  item.line = lineNumber_;
  if (head == "check") {
    item.kind = ItemKind::Check;
    // A checkpoint needs a frame, a 16-digit digest and at least one word.
    if (words.size() < 4 || !Number(words[1], item.frame) || words[2].size() != 16)
      return damaged("a damaged checkpoint");
    item.digest = words[2];
    // Skips the frame, the digest and the blank after each.
    item.words = rest.substr(words[1].size() + words[2].size() + 2);
  } else if (head == "end") {
    item.kind = ItemKind::End;
    if (words.size() != 3 || !Number(words[1], item.frame) || !Number(words[2], item.status))
      return damaged("a damaged end");
  } else {
    // Any other head is taken as a call name, and the replayer matches it against the call names.
    item.kind = ItemKind::Call;
    item.name = head;
    for (size_t i = 1; i < words.size(); ++i) {
      std::string field;
      if (!Unescape(words[i], field))
        return damaged("field " + std::to_string(i) + " of '" + std::string(head.substr(0, 40)) + "' is damaged");
      item.fields.push_back(std::move(field));
    }
  }
  items_.push_back(std::move(item));
}

const Item& Reader::Peek() {
  // Refilled one line at a time. A "-" line with no tokens yields no items, so the loop reads on.
  while (next_ >= items_.size()) {
    items_.clear();
    next_ = 0;
    ParseLine();
  }
  return items_[next_];
}

Item Reader::Take() {
  Item item = Peek();
  // Damage and the end of the file stay where they are.
  if (item.kind != ItemKind::Damaged && item.kind != ItemKind::Eof) ++next_;
  return item;
}

}  // namespace replay
