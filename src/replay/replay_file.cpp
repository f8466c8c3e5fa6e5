/*
 * Opens a recording, replays it on a fresh lists::Play and reports the verdict. OpenRecording
 * checks the file, the header, the game version and the material, in that order. A version may
 * differ only when anyVersion allows it, and then only with a message; the material must match
 * exactly. Replay runs the game on a ReplayingPlatform over a platform made by the caller.
 * ReplayFile ties these together, sends the report of a run that cannot go ahead to err and every
 * other report to out, and turns the verdict into an exit status.
 */
#include "replay/replay_file.h"

#include <cerrno>
#include <cstring>

#include "frame/run_game.h"

namespace replay {

namespace {

Opened Refused(int status, const std::string& path, const std::string& why) {
  Opened opened;
  opened.status = status;
  opened.message = "cannot replay " + path + ": " + why;
  return opened;
}

std::string Named(const Material& m) { return m.name + " " + m.digest; }

}  // namespace

Opened OpenRecording(const std::string& path, const ThisGame& self) {
  auto recording = std::make_unique<Recording>(path);
  // The reason is taken from errno as the failed open left it.
  if (!recording->file) return Refused(kReplayRefused, path, std::strerror(errno));
  const Opening opening = recording->reader.ReadHeader();
  if (!opening.refusal.empty()) return Refused(kReplayRefused, path, opening.refusal);
  // A refusal (not a recording, another format) gives kReplayRefused; a damaged header counts as
  // differing.
  if (!opening.header) return Refused(kReplayDiffers, path, "its header is damaged: " + opening.damage);
  const Header& header = *opening.header;
  Opened opened;
  if (header.gameVersion != self.version) {
    const std::string versions =
        "it was recorded by yojishot " + header.gameVersion + ", this is yojishot " + self.version;
    // A version differing without anyVersion is refused; with it, the message is kept and the
    // replay goes on.
    if (!self.anyVersion) return Refused(kReplayRefused, path, versions);
    opened.message = "replaying " + path + " all the same: " + versions;
  }
  if (header.material != self.material)
    return Refused(kReplayRefused, path,
                   "it plays the idioms " + Named(header.material) + ", this game has " + Named(self.material));
  // The header is kept in the Recording, so it travels with its reader.
  recording->header = header;
  opened.recording = std::move(recording);
  return opened;
}

Verdict Replay(Reader& reader, const Header& header, lists::Play& play, media::Platform& under, Pace pace) {
  // The game is told the lists of the recording's command line, and uses the calendar review only
  // for format 2 on; a format 1 recording replays its older practice.
  play.offer.requested = header.lists;
  play.spacedReview = header.format >= kFirstFormatWithCalendar;
  ReplayingPlatform p(reader, header, under, play, pace);
  // A ReplayStop ends the run early; Finish runs only when the game returned by itself, and Result
  // gives the verdict either way.
  try {
    frame::RunGame(play, p);
    p.Finish();
  } catch (const ReplayStop&) {
    // The verdict says where and why.
  }
  return p.Result();
}

std::string Report(const Verdict& v) {
  const std::string frames = std::to_string(v.frames) + " frames, score " + std::to_string(v.score);
  switch (v.outcome) {
    case Outcome::Identical: return "identical: " + frames + "\n";
    case Outcome::Stopped: return "stopped: " + frames + "\n";
    case Outcome::CannotRun: return "cannot replay here: " + v.where + "\n";
    case Outcome::Damaged:
      return "damaged at frame " + std::to_string(v.frames) + ": " + v.where + "\n  replayed up to there: " + frames +
             "\n";
    case Outcome::Differs: {
      std::string text = "differs at frame " + std::to_string(v.frames) + ": " + v.where + "\n";
      if (!v.recorded.empty()) text += "  recorded: " + v.recorded + "\n";
      text += "  replayed: " + v.replayed + "\n";
      // Equal words in a difference mean the digests differed.
      if (v.recorded == v.replayed) text += "  (alike in these words: the difference lies in the rest of the state)\n";
      return text;
    }
  }
  return "";
}

int ExitStatus(const Verdict& v) {
  switch (v.outcome) {
    case Outcome::Identical:
    // Stopped counts as success, like Identical.
    case Outcome::Stopped: return kReplayIdentical;
    case Outcome::Differs:
    case Outcome::Damaged: return kReplayDiffers;
    case Outcome::CannotRun: return kReplayRefused;
  }
  return kReplayDiffers;
}

int ReplayFile(const std::string& path, const ThisGame& self, Pace pace,
               const std::function<std::unique_ptr<media::Platform>()>& makeUnder, std::ostream& out, std::ostream& err,
               const std::string& program) {
  const Opened opened = OpenRecording(path, self);
  if (!opened.message.empty()) err << program << ": " << opened.message << '\n';
  if (!opened.recording) return opened.status;
  const std::unique_ptr<media::Platform> under = makeUnder();
  // makeUnder may give null; that is refused with no message.
  if (!under) return kReplayRefused;
  auto play = std::make_unique<lists::Play>();
  const Verdict verdict = Replay(opened.recording->reader, opened.recording->header, *play, *under, pace);
  (verdict.outcome == Outcome::CannotRun ? err << program << ": " : out) << Report(verdict);
  out.flush();
  return ExitStatus(verdict);
}

}  // namespace replay
