// A platform that gives a game the answers of a recording, in the order they
// were given, and checks the game's state at every checkpoint. Drawing and
// sound go to the platform under it (the window at the recording's pace, or
// the headless one as fast as it can); nothing reaches the disk: reads are
// answered from the recording and writes only compared with it.
#pragma once

#include <string>

#include "lists/play.h"
#include "media/platform.h"
#include "media/rng.h"
#include "replay/format.h"

namespace replay {

enum class Pace : uint8_t { Fastest, Recorded };

// Stopped: the viewer stopped it. CannotRun: the platform under it failed
// (no display, say), which says nothing about the recording.
enum class Outcome : uint8_t { Identical, Differs, Damaged, Stopped, CannotRun };

struct Verdict {
  Outcome outcome = Outcome::Identical;
  int64_t frames = 0;    // frames replayed
  int32_t score = 0;     // the replayed game's score at the end
  std::string where;     // Differs, Damaged: the line and what was found there
  std::string recorded;  // Differs at a checkpoint: the recorded state in words
  std::string replayed;  // Differs: the replayed state in words
};

// Leaves the game at once when the replay cannot go on; the verdict says why.
// It is no std::exception, so that none of the game's own error handling
// (which ends the program as after a failure) can catch it on the way out.
struct ReplayStop {};

class ReplayingPlatform final : public media::Platform {
 public:
  ReplayingPlatform(Reader& reader, const Header& header, media::Platform& under, const lists::Play& play, Pace pace);

  // After the replayed program ended: its end must be the recorded one.
  // Throws ReplayStop when it is not.
  void Finish();
  const Verdict& Result() const { return verdict_; }

  uint32_t Now() override;
  double Random() override { return rng_.Next(); }
  media::Date Today() override;

  void OpenDisplay() override;
  void OpenSound() override;
  void MakeSprites() override;
  void LoadFonts() override;
  void LoadEffects(std::span<const std::string> files) override;
  std::string GameFolder() override { return under_.GameFolder(); }
  std::string SaveFolder() override { return under_.SaveFolder(); }

  void Copy(const media::CopyOp& op) override { under_.Copy(op); }
  void Text(const media::TextOp& op) override { under_.Text(op); }
  void Box(const media::BoxOp& op) override { under_.Box(op); }
  void Flip() override;
  void RestoreDisplay() override { under_.RestoreDisplay(); }
  // A replay tells its verdict itself; a recorded failure stops no one.
  void ShowError(const std::string&) override {}

  bool WaitEvent(media::InputEvent& event, uint32_t deadline) override;
  bool PollEvent(media::InputEvent& event) override;

  void PlayEffect(int index, int32_t pan) override { under_.PlayEffect(index, pan); }
  void StopEffect(int index) override { under_.StopEffect(index); }
  void PadInUse(bool inUse) override { under_.PadInUse(inUse); }
  int SendMusic(std::string_view command, std::string* answer) override;

  media::FileStatus ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) override;
  media::WriteOutcome WriteFiles(std::span<const media::FileWrite> files, std::string& error) override;
  media::FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error) override;
  bool KeepAside(const std::string& path, std::string& keptAs, std::string& error) override;
  media::FileStatus ListFolder(const std::string& folder, size_t limit, std::vector<std::string>& names,
                               std::string& error) override;
  bool FontReady(std::string& error) override;
  bool FontHas(char32_t c) override { return under_.FontHas(c); }
  int TextWidth(std::string_view text, int points, bool bold) override { return under_.TextWidth(text, points, bold); }

 private:
  // The next item, which must be of this kind (a call of this name).
  Item Expect(ItemKind kind, std::string_view call = {});
  // The fields of the next call, read with `parse`.
  template <typename Parse>
  auto ExpectCall(const char* name, Parse parse);
  // Throws the failure the recording shows for this call, if it shows one,
  // or else makes the call on the platform under it.
  template <typename Call>
  void Forward(const char* name, Call&& call);
  [[noreturn]] void Mismatch(const Item& found, const std::string& asked);
  [[noreturn]] void Stop(Outcome outcome, const std::string& where, const std::string& recorded = "");
  void CheckState(const Item& check);
  void KeepPace(uint32_t recorded);
  void WatchViewer();
  void Watch(const media::InputEvent& event);
  std::string Name(const std::string& path);

  Reader& reader_;
  media::Platform& under_;
  const lists::Play& play_;
  Pace pace_;
  media::Rng rng_;
  int checkpointEvery_;
  int format_;  // the recording's: what the replayed game is asked to be
  uint32_t clock_ = 0;
  int64_t frames_ = 0;
  Verdict verdict_;
  // At the recorded pace: the first reading of each clock, and whether the
  // viewer asked to stop (Esc, closing the window).
  bool paceStarted_ = false;
  uint32_t recordedStart_ = 0, wallStart_ = 0;
  bool stopAsked_ = false;
};

}  // namespace replay
