// A platform that plays the game on the real one and writes down every
// answer the game can act on, in the order the game asked: the clock, the
// input, the music's replies, the disk's answers and the failures raised.
// It owns the random draws, from a seed kept in the recording's header.
// Drawing and sound go straight through and are not kept: the replay draws
// them again.
#pragma once

#include <ostream>
#include <string>

#include "lists/play.h"
#include "media/platform.h"
#include "media/rng.h"
#include "replay/format.h"

namespace replay {

class RecordingPlatform final : public media::Platform {
 public:
  // Writes the header at once; `game` is looked at for the checkpoints.
  // `file` names the recording in the one message a failed write gives.
  RecordingPlatform(media::Platform& real, const lists::Play& play, std::ostream& out, const Header& header,
                    std::string file);

  // After the program ended: what it asked since its last frame, the state
  // it ended in and its exit status.
  void Finish(int status);

  uint32_t Now() override;
  double Random() override { return rng_.Next(); }
  media::Date Today() override;

  void OpenDisplay() override;
  void OpenSound() override;
  void MakeSprites() override;
  void LoadFonts() override;
  void LoadEffects(std::span<const std::string> files) override;
  std::string GameFolder() override { return real_.GameFolder(); }
  std::string SaveFolder() override { return real_.SaveFolder(); }

  void Copy(const media::CopyOp& op) override { real_.Copy(op); }
  void Text(const media::TextOp& op) override { real_.Text(op); }
  void Box(const media::BoxOp& op) override { real_.Box(op); }
  void Flip() override;
  void RestoreDisplay() override { real_.RestoreDisplay(); }
  void ShowError(const std::string& line) override { real_.ShowError(line); }

  bool WaitEvent(media::InputEvent& event, uint32_t deadline) override;
  bool PollEvent(media::InputEvent& event) override;

  void PlayEffect(int index, int32_t pan) override { real_.PlayEffect(index, pan); }
  void StopEffect(int index) override { real_.StopEffect(index); }
  void PadInUse(bool inUse) override { real_.PadInUse(inUse); }
  int SendMusic(std::string_view command, std::string* answer) override;

  media::FileStatus ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) override;
  media::WriteOutcome WriteFiles(std::span<const media::FileWrite> files, std::string& error) override;
  media::FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error) override;
  bool KeepAside(const std::string& path, std::string& keptAs, std::string& error) override;
  media::FileStatus ListFolder(const std::string& folder, size_t limit, std::vector<std::string>& names,
                               std::string& error) override;
  bool FontReady(std::string& error) override;
  bool FontHas(char32_t c) override { return real_.FontHas(c); }
  int TextWidth(std::string_view text, int points, bool bold) override { return real_.TextWidth(text, points, bold); }

 private:
  // Runs a call of the real platform; a failure it raises is written down
  // before it goes on to the game.
  template <typename Call>
  void Fallible(const char* name, Call&& call);
  void WriteCall(const char* name, const std::vector<std::string>& fields);
  void WarnOnceIfBroken();
  std::string Name(const std::string& path);

  media::Platform& real_;
  const lists::Play& play_;
  Writer writer_;
  media::Rng rng_;
  std::string file_;
  int checkpointEvery_;
  uint32_t lastClock_ = 0;
  int64_t frames_ = 0;
  bool warned_ = false;
};

}  // namespace replay
