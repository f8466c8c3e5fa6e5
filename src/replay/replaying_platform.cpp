/*
 * ReplayingPlatform answers each platform call with the next item of the recording, in order, and
 * compares what the replayed game asks for with what was recorded. Expect and ExpectCall take
 * items; any disagreement goes through Mismatch or Stop, which fill verdict_ and throw ReplayStop
 * to leave the game. Forward rethrows a failure the recording shows for a setup call, and turns a
 * real failure of under_ into CannotRun. Flip counts frames and checks the state every
 * checkpointEvery_ frames. Finish, called after the program ends, requires a last checkpoint, the
 * End item and then the end of the file.
 */
#include "replay/replaying_platform.h"

#include "game/paths.h"
#include "replay/calls.h"
#include "replay/checkpoint.h"

namespace replay {

namespace {

// Every location in a verdict's `where` starts with this "line N" prefix.
std::string LineOf(const Item& item) { return "line " + std::to_string(item.line); }

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  // The separator goes only between names, so one name stands alone and an empty list gives an
  // empty string.
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

ReplayingPlatform::ReplayingPlatform(Reader& reader, const Header& header, media::Platform& under,
                                     const lists::Play& play, Pace pace)
    : reader_(reader),
      under_(under),
      play_(play),
      pace_(pace),
      checkpointEvery_(header.checkpointEvery),
      format_(header.format) {
  // Random reads nothing from the recording: seeding rng_ with the recorded seed makes it give the
  // recorded sequence again.
  rng_.state = header.seed;
}

void ReplayingPlatform::Stop(Outcome outcome, const std::string& where, const std::string& recorded) {
  // The verdict keeps the frames replayed so far, the replayed score and the replayed state in
  // words; ReplayStop is no std::exception, so the game's handlers let it through.
  verdict_ = {outcome, frames_, play_.game.Score, where, recorded, StateWords(play_.game)};
  throw ReplayStop();
}

void ReplayingPlatform::Mismatch(const Item& found, const std::string& asked) {
  // A Damaged item carries the reader's message in its name, and Eof means the file stops early;
  // both are reported before any comparison, because Stop does not return.
  if (found.kind == ItemKind::Damaged) Stop(Outcome::Damaged, found.name);
  if (found.kind == ItemKind::Eof) Stop(Outcome::Damaged, LineOf(found) + ": the recording ends here, cut short");
  // Checkpoints between frames are taken at the flip: one met elsewhere is the last.
  const std::string what = found.kind == ItemKind::Check ? "the recorded program's end" : Describe(found);
  Stop(Outcome::Differs, LineOf(found) + ": the recording has " + what + " where the replayed game asks for " + asked);
}

Item ReplayingPlatform::Expect(ItemKind kind, std::string_view call) {
  // The item is looked at before it is taken, so a mismatch is reported from it; a Call must match
  // by name as well, while other kinds match by kind alone.
  const Item& next = reader_.Peek();
  if (next.kind != kind || (kind == ItemKind::Call && next.name != call)) Mismatch(next, Describe(kind, call));
  return reader_.Take();
}

template <typename Parse>
auto ReplayingPlatform::ExpectCall(const char* name, Parse parse) {
  const Item item = Expect(ItemKind::Call, name);
  // `parse` gives an optional-like answer; an empty one means the call's fields could not be read.
  // The item is returned too, so the caller can name its line.
  auto answer = parse(item.fields);
  if (!answer) Stop(Outcome::Damaged, LineOf(item) + ": the fields of '" + std::string(name) + "' are damaged");
  return std::pair{*answer, item};
}

template <typename Call>
void ReplayingPlatform::Forward(const char* name, Call&& call) {
  const Item& next = reader_.Peek();
  // Only a failure item that names this very call is taken. One naming another call is left in
  // place; the call then runs, and its own Expect reports the mismatch.
  if (next.kind == ItemKind::Call && next.name == kFailureCall) {
    const std::optional<Failure> failure = ParseFailure(next.fields);
    if (failure && failure->call == name) {
      reader_.Take();
      // Thrown outside the try below, so it reaches the game as the platform's failure and takes
      // the game's error path, as it did when recorded.
      throw media::PlatformError(failure->message);
    }
  }
  try {
    call();
  } catch (const media::PlatformError& e) {
    // A failure of the platform under it says nothing about the recording, so it ends the replay
    // as CannotRun.
    Stop(Outcome::CannotRun, e.what());
  }
}

void ReplayingPlatform::CheckState(const Item& check) {
  // A checkpoint for another frame means the file is out of step (Damaged); a different digest
  // means the game diverged, and the recorded words go into the verdict for comparison.
  if (check.frame != frames_)
    Stop(Outcome::Damaged, LineOf(check) + ": a checkpoint of frame " + std::to_string(check.frame) +
                               " where the replay is at frame " + std::to_string(frames_));
  if (check.digest != StateDigest(play_)) Stop(Outcome::Differs, LineOf(check) + ": the state differs", check.words);
}

std::string ReplayingPlatform::Name(const std::string& path) {
  // Paths are compared by the name NameIn gives them under the save folder's app path, not as full
  // paths.
  return NameIn(game::MakeAppPath(under_.SaveFolder()), path);
}

void ReplayingPlatform::Finish() {
  // Flip ends the program when the viewer asked to stop, so such an end is Stopped and the rest of
  // the recording is not checked.
  if (stopAsked_ && Ended()) {
    verdict_ = {Outcome::Stopped, frames_, play_.game.Score, "", "", StateWords(play_.game)};
    return;
  }
  const Item& next = reader_.Peek();
  // The end of the program must be met by the final Check item; anything else is described as what
  // the recording has there instead.
  if (next.kind != ItemKind::Check) Mismatch(next, "the end of the program (the replayed program ended here)");
  CheckState(reader_.Take());
  const Item end = Expect(ItemKind::End);
  // The recorded end must agree on both the frame count and the exit status.
  if (end.frame != frames_ || end.status != ExitStatus())
    Stop(Outcome::Differs, LineOf(end) + ": the recorded program ended with status " + std::to_string(end.status) +
                               " after " + std::to_string(end.frame) + " frames, the replayed one with status " +
                               std::to_string(ExitStatus()) + " after " + std::to_string(frames_));
  // After the End item only the end of the file may follow.
  const Item& after = reader_.Peek();
  if (after.kind == ItemKind::Damaged) Stop(Outcome::Damaged, after.name);
  if (after.kind != ItemKind::Eof) Stop(Outcome::Damaged, LineOf(after) + ": more follows the end of the program");
  verdict_ = {Outcome::Identical, frames_, play_.game.Score, "", "", StateWords(play_.game)};
}

uint32_t ReplayingPlatform::Now() {
  // The clock is the sum of the recorded steps: steps 16 and 17 give 16 and then 33. uint32_t
  // arithmetic wraps as the recorded clock did.
  clock_ += Expect(ItemKind::Clock).clockStep;
  if (pace_ == Pace::Recorded) KeepPace(clock_);
  return clock_;
}

media::Date ReplayingPlatform::Today() {
  // Recordings of formats older than the calendar hold no date item, so the fixed day is returned
  // and nothing is read.
  if (format_ < kFirstFormatWithCalendar) return media::kFixedDay;
  return ExpectCall(kDateCall, ParseDate).first;
}

// Waits until as much time has passed since the first reading as passed in
// the recording, watching the viewer's keys meanwhile.
void ReplayingPlatform::KeepPace(uint32_t recorded) {
  if (!paceStarted_) {
    paceStarted_ = true;
    recordedStart_ = recorded;
    wallStart_ = under_.Now();
    return;
  }
  // Example: wall clock first read at 1000, recorded clock first at 500, now recorded 533: due is
  // 1033. The int32_t cast of the unsigned difference keeps the comparison correct across
  // wraparound.
  const uint32_t due = wallStart_ + (recorded - recordedStart_);
  media::InputEvent event;
  while (!stopAsked_ && static_cast<int32_t>(due - under_.Now()) > 0)
    if (under_.WaitEvent(event, due)) Watch(event);
}

void ReplayingPlatform::Watch(const media::InputEvent& event) {
  const bool esc = event.kind == media::InputKind::KeyDown && event.code == media::kKeyEsc;
  // Only Esc pressed, the window closed or a quit request stops a replay; every other event is
  // ignored.
  if (esc || event.kind == media::InputKind::Close || event.kind == media::InputKind::Quit) stopAsked_ = true;
}

void ReplayingPlatform::WatchViewer() {
  media::InputEvent event;
  while (under_.PollEvent(event)) Watch(event);
}

void ReplayingPlatform::OpenDisplay() {
  // Each setup call passes through Forward under the name its recorded failure would carry.
  Forward("open-display", [&] { under_.OpenDisplay(); });
}
void ReplayingPlatform::OpenSound() {
  Forward("open-sound", [&] { under_.OpenSound(); });
}
void ReplayingPlatform::MakeSprites() {
  Forward("make-sprites", [&] { under_.MakeSprites(); });
}
void ReplayingPlatform::LoadFonts() {
  Forward("load-fonts", [&] { under_.LoadFonts(); });
}
void ReplayingPlatform::LoadEffects(std::span<const std::string> files) {
  Forward("load-effects", [&] { under_.LoadEffects(files); });
}

void ReplayingPlatform::Flip() {
  // A flip that failed shows as its failure in place of the frame's end.
  Forward("flip", [&] {
    // The Flip item is expected only when no recorded failure of "flip" came first.
    Expect(ItemKind::Flip);
    under_.Flip();
  });
  ++frames_;
  // With checkpointEvery_ at 60, frames 60, 120 and so on each need a Check item directly after
  // their flip.
  if (frames_ % checkpointEvery_ == 0) CheckState(Expect(ItemKind::Check));
  // Viewer input is read only at the recorded pace; at the fastest pace nothing stops the replay
  // but its end.
  if (pace_ == Pace::Recorded) WatchViewer();
  // The viewer's stop ends the program between frames, saving nothing.
  if (stopAsked_) EndProgram(0);
}

bool ReplayingPlatform::WaitEvent(media::InputEvent& event, uint32_t) {
  const Item item = Expect(ItemKind::Wait);
  // `event` is written only when the recorded item holds one; the return value says whether it
  // did.
  if (item.event) event = *item.event;
  return item.event.has_value();
}

bool ReplayingPlatform::PollEvent(media::InputEvent& event) {
  const Item item = Expect(ItemKind::Poll);
  if (item.event) event = *item.event;
  return item.event.has_value();
}

int ReplayingPlatform::SendMusic(std::string_view command, std::string* answer) {
  const Item item = Expect(ItemKind::Music);
  // Whether a reply is wanted is part of the game's behaviour, so a disagreement is a difference.
  if (item.reply.has_value() != (answer != nullptr))
    Stop(Outcome::Differs,
         LineOf(item) + (answer ? ": the replayed game asks the music for a reply, the recorded one did not"
                                : ": the recorded game asked the music for a reply, the replayed one does not"));
  // The tune plays under the replay; the game hears what the recorded one heard.
  std::string ignored;
  // The real player's reply is thrown away, so the music's answers cannot change the replay.
  under_.SendMusic(command, answer ? &ignored : nullptr);
  if (answer) *answer = *item.reply;
  // The recorded result is returned, not the one from the platform under it.
  return item.musicResult;
}

media::FileStatus ReplayingPlatform::ReadFile(const std::string& path, size_t limit, std::string& bytes,
                                              std::string& error) {
  const auto [answer, item] = ExpectCall(kReadCall, ParseRead);
  if (answer.name != Name(path))
    Stop(Outcome::Differs,
         LineOf(item) + ": the replayed game reads " + Name(path) + ", the recorded one read " + answer.name);
  // A file may hold limit + 1 bytes: one byte past the limit is how the game tells a file is too
  // long (ReadLetters checks the size against its limit). Any more can never have been read.
  if (answer.bytes.size() > limit + 1)
    Stop(Outcome::Damaged, LineOf(item) + ": more bytes of " + answer.name + " than the game ever reads");
  bytes = answer.bytes;
  error = answer.error;
  return answer.status;
}

media::WriteOutcome ReplayingPlatform::WriteFiles(std::span<const media::FileWrite> files, std::string& error) {
  const auto [answer, item] = ExpectCall(kWriteCall, ParseWrite);
  std::vector<std::string> names, digests;
  for (const media::FileWrite& file : files) {
    names.push_back(Name(file.path));
    // Written bytes are compared only by digest, and nothing is written to disk.
    digests.push_back(Digest(file.bytes));
  }
  if (names != answer.names)
    Stop(Outcome::Differs, LineOf(item) + ": the replayed game writes " + Joined(names) + ", the recorded one wrote " +
                               Joined(answer.names));
  // The first file whose bytes differ is reported.
  for (size_t i = 0; i < names.size(); ++i)
    if (digests[i] != answer.digests[i])
      Stop(Outcome::Differs, LineOf(item) + ": the replayed game writes other bytes to " + names[i]);
  error = answer.error;
  // The game receives the recorded write outcome and error, whatever was written.
  return answer.outcome;
}

media::FileRecovery ReplayingPlatform::RecoverFiles(std::span<const std::string> paths, std::string& error) {
  const auto [answer, item] = ExpectCall(kRecoverCall, ParseRecover);
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(Name(path));
  if (names != answer.names)
    Stop(Outcome::Differs, LineOf(item) + ": the replayed game looks after " + Joined(names) +
                               ", the recorded one after " + Joined(answer.names));
  error = answer.error;
  return answer.result;
}

bool ReplayingPlatform::KeepAside(const std::string& path, std::string& keptAs, std::string& error) {
  const auto [answer, item] = ExpectCall(kKeepAsideCall, ParseKeepAside);
  if (answer.name != Name(path))
    Stop(Outcome::Differs,
         LineOf(item) + ": the replayed game keeps aside " + Name(path) + ", the recorded one " + answer.name);
  // The recording keeps the kept-aside name relative; it is turned into a path under this
  // machine's save folder, and an empty name stays empty.
  keptAs = answer.keptAs.empty() ? "" : PathIn(game::MakeAppPath(under_.SaveFolder()), answer.keptAs);
  error = answer.error;
  return answer.ok;
}

media::FileStatus ReplayingPlatform::ListFolder(const std::string& folder, size_t limit,
                                                std::vector<std::string>& names, std::string& error) {
  const auto [answer, item] = ExpectCall(kListCall, ParseList);
  if (answer.name != Name(folder))
    Stop(Outcome::Differs,
         LineOf(item) + ": the replayed game reads the folder " + Name(folder) + ", the recorded one " + answer.name);
  // The same limit + 1 rule as for read files: one name past the limit marks a folder too long.
  if (answer.names.size() > limit + 1)
    Stop(Outcome::Damaged, LineOf(item) + ": more names in " + answer.name + " than the game ever reads");
  names = answer.names;
  error = answer.error;
  return answer.status;
}

// The face's answers about characters and widths come from the face
// installed here: a replay needs the face the recording was made with.
bool ReplayingPlatform::FontReady(std::string& error) {
  const auto [answer, item] = ExpectCall(kFontCall, ParseFont);
  std::string here;
  // The local face is checked only when the recorded game found its face ready; opening it here
  // failing is CannotRun, with this platform's error.
  if (answer.ok && !under_.FontReady(here))
    Stop(Outcome::CannotRun, LineOf(item) + ": the game's face, which the recorded game measured a list with, " +
                                 "will not open here (" + here + ")");
  error = answer.error;
  return answer.ok;
}

}  // namespace replay
