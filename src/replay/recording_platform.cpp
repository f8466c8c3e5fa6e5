/*
 * Passes the game's calls through to the real platform and writes down each answer the game can
 * act on through the Writer, after the real call has returned, so the recording keeps the order in
 * which the game asked. Clock readings go down as steps from the reading before, and file paths as
 * names made by NameIn. The state's digest and words go down every checkpointEvery_ frames and
 * once more in Finish. A failed write stops nothing: WarnOnceIfBroken prints one message and the
 * game goes on unrecorded.
 */
#include "replay/recording_platform.h"

#include <cstdio>

#include "game/paths.h"
#include "replay/calls.h"
#include "replay/checkpoint.h"

namespace replay {

RecordingPlatform::RecordingPlatform(media::Platform& real, const lists::Play& play, std::ostream& out,
                                     const Header& header, std::string file)
    : real_(real), play_(play), writer_(out), file_(std::move(file)), checkpointEvery_(header.checkpointEvery) {
  // The random draws are made here from the header's seed, not by the real platform; that seed is
  // the one the header writes down.
  rng_.state = header.seed;
  writer_.WriteHeader(header);
  // A header that could not be written already gives the one warning here.
  WarnOnceIfBroken();
}

void RecordingPlatform::WarnOnceIfBroken() {
  // warned_ keeps the message to one, however many writes fail afterwards.
  if (writer_.Good() || warned_) return;
  warned_ = true;
  // The game matters more than its recording: it goes on.
  std::fprintf(stderr, "yojishot: the recording %s cannot be written any further; the game goes on unrecorded\n",
               file_.c_str());
}

// The failure goes down as a kFailureCall with the step's name and the message, then is rethrown
// unchanged, so the game sees the same exception it would see without recording; only
// media::PlatformError is caught and written.
template <typename Call>
void RecordingPlatform::Fallible(const char* name, Call&& call) {
  try {
    call();
  } catch (const media::PlatformError& e) {
    WriteCall(kFailureCall, Fields(Failure{name, e.what()}));
    throw;
  }
}

void RecordingPlatform::WriteCall(const char* name, const std::vector<std::string>& fields) {
  writer_.Call(name, fields);
  WarnOnceIfBroken();
}

// Paths go down as NameIn makes them against the app's folder under the real save folder.
std::string RecordingPlatform::Name(const std::string& path) {
  return NameIn(game::MakeAppPath(real_.SaveFolder()), path);
}

void RecordingPlatform::Finish(int status) {
  // A last checkpoint at the frame count reached, whether or not it is a multiple of
  // checkpointEvery_; End comes after it.
  writer_.Check(frames_, StateDigest(play_), StateWords(play_.game));
  writer_.End(frames_, status);
  WarnOnceIfBroken();
}

uint32_t RecordingPlatform::Now() {
  const uint32_t now = real_.Now();
  // Unsigned subtraction keeps the step right across a wrap: last 4294967290, now 6 gives 12. The
  // first step is the whole reading, since lastClock_ starts at 0.
  writer_.Clock(now - lastClock_);
  lastClock_ = now;
  return now;
}

media::Date RecordingPlatform::Today() {
  const media::Date today = real_.Today();
  WriteCall(kDateCall, Fields(today));
  return today;
}

void RecordingPlatform::OpenDisplay() {
  Fallible("open-display", [&] { real_.OpenDisplay(); });
}
void RecordingPlatform::OpenSound() {
  Fallible("open-sound", [&] { real_.OpenSound(); });
}
void RecordingPlatform::MakeSprites() {
  Fallible("make-sprites", [&] { real_.MakeSprites(); });
}
void RecordingPlatform::LoadFonts() {
  Fallible("load-fonts", [&] { real_.LoadFonts(); });
}
void RecordingPlatform::LoadEffects(std::span<const std::string> files) {
  Fallible("load-effects", [&] { real_.LoadEffects(files); });
}

void RecordingPlatform::Flip() {
  // The flip mark is written only after the real flip returned; a failed flip leaves its failure
  // call and no flip.
  Fallible("flip", [&] { real_.Flip(); });
  writer_.Flip();
  ++frames_;
  // With the default of 60, frames 60, 120, 180 and so on carry a check right after their flip.
  if (frames_ % checkpointEvery_ == 0) writer_.Check(frames_, StateDigest(play_), StateWords(play_.game));
  WarnOnceIfBroken();
}

bool RecordingPlatform::WaitEvent(media::InputEvent& event, uint32_t deadline) {
  const bool got = real_.WaitEvent(event, deadline);
  // A wait that brought nothing is written with no event, which the format keeps as a bare w.
  writer_.Event(true, got ? std::optional(event) : std::nullopt);
  return got;
}

bool RecordingPlatform::PollEvent(media::InputEvent& event) {
  const bool got = real_.PollEvent(event);
  writer_.Event(false, got ? std::optional(event) : std::nullopt);
  return got;
}

int RecordingPlatform::SendMusic(std::string_view command, std::string* answer) {
  // answer may be null; it is handed on as is, and the Writer uses it to tell whether a reply was
  // asked for.
  const int result = real_.SendMusic(command, answer);
  writer_.Music(result, answer);
  return result;
}

media::FileStatus RecordingPlatform::ReadFile(const std::string& path, size_t limit, std::string& bytes,
                                              std::string& error) {
  const media::FileStatus status = real_.ReadFile(path, limit, bytes, error);
  WriteCall(kReadCall, Fields(ReadAnswer{Name(path), status, bytes, error}));
  return status;
}

media::WriteOutcome RecordingPlatform::WriteFiles(std::span<const media::FileWrite> files, std::string& error) {
  WriteAnswer answer;
  // Names and digests come from the files asked for, before the write; only each file's Digest is
  // kept, not its bytes.
  for (const media::FileWrite& file : files) {
    answer.names.push_back(Name(file.path));
    answer.digests.push_back(Digest(file.bytes));
  }
  answer.outcome = real_.WriteFiles(files, error);
  answer.error = error;
  WriteCall(kWriteCall, Fields(answer));
  return answer.outcome;
}

media::FileRecovery RecordingPlatform::RecoverFiles(std::span<const std::string> paths, std::string& error) {
  RecoverAnswer answer;
  for (const std::string& path : paths) answer.names.push_back(Name(path));
  answer.result = real_.RecoverFiles(paths, error);
  answer.error = error;
  WriteCall(kRecoverCall, Fields(answer));
  return answer.result;
}

bool RecordingPlatform::KeepAside(const std::string& path, std::string& keptAs, std::string& error) {
  KeepAsideAnswer answer{Name(path), false, "", ""};
  answer.ok = real_.KeepAside(path, keptAs, error);
  // An empty keptAs stays empty instead of being turned into a name.
  answer.keptAs = keptAs.empty() ? "" : Name(keptAs);
  answer.error = error;
  WriteCall(kKeepAsideCall, Fields(answer));
  return answer.ok;
}

media::FileStatus RecordingPlatform::ListFolder(const std::string& folder, size_t limit,
                                                std::vector<std::string>& names, std::string& error) {
  const media::FileStatus status = real_.ListFolder(folder, limit, names, error);
  WriteCall(kListCall, Fields(ListAnswer{Name(folder), status, names, error}));
  return status;
}

bool RecordingPlatform::FontReady(std::string& error) {
  const bool ok = real_.FontReady(error);
  WriteCall(kFontCall, Fields(FontAnswer{ok, error}));
  return ok;
}

}  // namespace replay
