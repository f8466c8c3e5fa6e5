// Recording a game at the platform seam and replaying it: whole games played
// on the headless back end through the recorder, replayed from the text
// alone, and the recording changed, cut and damaged to see what the replay
// says about it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "autoplay.h"
#include "frame/run_game.h"
#include "game/idiom_table.h"
#include "media/headless_platform.h"
#include "replay/calls.h"
#include "replay/checkpoint.h"
#include "replay/recording_platform.h"
#include "replay/replay_file.h"
#include "list_test_support.h"
#include "test_support.h"

namespace {

using media::InputEvent;
using media::InputKind;
using replay::Outcome;
using testing_support::ReadBytes;
using testing_support::TempDir;

// The seed of the plain and the recorded game alike; the header cases further down look for the
// recording's text "seed 7", so another value here breaks them.
constexpr uint64_t kSeed = 7;

InputEvent Key(int code) { return {InputKind::KeyDown, code, 0.0}; }

// A header as the recorder writes it, with the built-in material and the usual checkpoint
// interval; only the seed and the lists change from test to test.
replay::Header HeaderWithSeed(uint64_t seed, const std::vector<std::string>& lists = {}) {
  return {replay::kFormatVersion, YOJISHOT_VERSION, replay::BuiltInMaterial(), seed, replay::kCheckpointEvery, lists};
}

// The same game played on a headless platform, once written down by the
// recorder and once straight on the platform: both take their input through
// the platform's events, frame by frame.
struct Play {
  virtual ~Play() = default;
  // The platform the game loop talks to: the headless one itself, or the recorder wrapped around
  // it. Effects, music, files and pending input always live on `p`, whichever this returns.
  virtual media::Platform& Game() = 0;
  // Members are built in the order they are declared: `dir` comes before `p`, which is built from
  // `dir.path`, and `play` before `g`, which refers into it.
  TempDir dir;
  lists::Play play;
  game::Game& g = play.game;
  media::HeadlessPlatform p{dir.path, testing_support::AssetDir()};
  frame::Loop loop;

  void Start() { frame::StartUp(play, Game(), loop); }
  // The events are queued on the headless platform once, ahead of all `n` frames. The loop stops
  // as soon as the game has ended, so frames asked for after the end run nothing.
  void Frames(int n, const std::vector<InputEvent>& first = {}) {
    p.pending.insert(p.pending.end(), first.begin(), first.end());
    for (int i = 0; i < n && !Game().Ended(); ++i) frame::LoopPass(play, Game(), loop);
  }
  // The sim's player until `done` holds (or the frames run out).
  template <typename Done>
  void Autoplay(int most, Done done) {
    // Each frame takes the events the sim's player chooses for the state at that moment. The loop
    // stops at whichever comes first: `done` holding, the game's end, or `most` frames.
    for (int i = 0; i < most && !done(g) && !Game().Ended(); ++i) Frames(1, sim::AutoplayStep(play));
  }
};

struct Plain : Play {
  // The plain game seeds the headless generator itself; the recorded one gets its seed through the
  // header, and the test comparing the two expects them to play alike from it.
  Plain() { p.rng.state = kSeed; }
  media::Platform& Game() override { return p; }
};

struct Recorded : Play {
  explicit Recorded(uint64_t seed = kSeed, const std::vector<std::string>& lists = {})
      : recorder(p, play, out, HeaderWithSeed(seed, lists), "test.rec") {
    play.offer.requested = lists;
  }
  media::Platform& Game() override { return recorder; }
  // Writes the end line with the recorder's own exit status and returns the whole text. Until this
  // is called, `out` holds only the frames flipped so far, as in the cut-off test.
  std::string Finish() {
    recorder.Finish(recorder.ExitStatus());
    return out.str();
  }
  // Declared before `recorder`, which keeps a reference to it, so the stream exists when the
  // recorder is built.
  std::ostringstream out;
  replay::RecordingPlatform recorder;
};

// A new game with hints: a few rows solved by the sim's player, a pause, the
// music off and on while the tune ends now and then, the save question
// cancelled, then saved on the way out.
void PlaySavedGame(Play& play) {
  // A short tune, so that it runs out during the game and its music commands show up in the
  // recording and in the comparison.
  play.p.songLength = 2000;
  play.Start();
  play.Frames(100);
  // Y chooses hints and the double-click starts the game.
  play.Frames(2, {Key(media::kKeyY), {InputKind::DblClick, 0, 0.0}});
  play.Autoplay(4000, [](const game::Game& g) { return g.WordCount >= 2; });
  // Space pauses. The pointer position has a fractional part, so the recording must write it
  // exactly to replay identically.
  play.Frames(30, {Key(media::kKeySpace), {InputKind::MouseMove, 0, 123.625}});
  // Space resumes, Z turns the music off; the next step turns it on again and turns the wheel.
  play.Frames(10, {Key(media::kKeySpace), Key(media::kKeyZ)});
  play.Frames(10, {Key(media::kKeyZ), {InputKind::Wheel, 2, 0.0}});
  // Esc raises the save question, C cancels it, and the second Esc followed by Y saves and ends
  // the program; the first test checks that record2.dat exists after this.
  play.Frames(20, {Key(media::kKeyEsc)});
  play.Frames(20, {Key(media::kKeyC)});
  play.Frames(5, {Key(media::kKeyEsc)});
  play.Frames(5, {Key(media::kKeyY)});
}

// The game saved by PlaySavedGame, continued at the next start and left
// without saving.
void PlayResumedGame(Play& play, const std::string& savesFrom) {
  // The first game's data folder, with its save, is copied in before start-up, so the title offers
  // to continue it.
  std::filesystem::copy(savesFrom + "data", play.dir.path + "data");
  play.Start();
  // Y continues the saved game; the test checks afterwards that the title is gone.
  play.Frames(20, {Key(media::kKeyY)});
  // The condition never holds, so the player plays all 600 frames unless the game ends first.
  play.Autoplay(600, [](const game::Game&) { return false; });
  // Esc then N leaves the game without saving it.
  play.Frames(5, {Key(media::kKeyEsc)});
  play.Frames(5, {Key(media::kKeyN)});
}

// Holds everything a replay needs for its own game. As in `Play`, `dir` must come before `p` and
// `play` before `g`.
struct Replayed {
  replay::Verdict verdict;
  std::string refusal;
  TempDir dir;
  media::HeadlessPlatform p{dir.path, testing_support::AssetDir()};
  lists::Play play;
  game::Game& g = play.game;
};

// When the header cannot be read, only `refusal` is filled in, from the refusal and the damage
// joined, and the verdict stays as default-built. Otherwise `viewer` becomes the headless
// platform's pending input, which the replay sees as the viewer's keys and buttons and not the
// game's.
std::unique_ptr<Replayed> ReplayText(const std::string& text, replay::Pace pace = replay::Pace::Fastest,
                                     const std::vector<InputEvent>& viewer = {}) {
  auto r = std::make_unique<Replayed>();
  std::istringstream in(text);
  replay::Reader reader(in);
  const replay::Opening opening = reader.ReadHeader();
  if (!opening.header) {
    r->refusal = opening.refusal + opening.damage;
    return r;
  }
  r->p.pending.assign(viewer.begin(), viewer.end());
  r->verdict = replay::Replay(reader, *opening.header, r->play, r->p, pace);
  return r;
}

// Music commands name the tunes by their path in the program's folder.
std::vector<std::string> MusicWithout(const std::vector<std::string>& music, const std::string& folder) {
  std::vector<std::string> out;
  for (std::string command : music) {
    if (const size_t at = command.find(folder); at != std::string::npos) command.replace(at, folder.size(), "<app>/");
    out.push_back(command);
  }
  return out;
}

// Compares only play, index and pan, and the lengths too, because the four-iterator form of
// std::equal fails on sequences of different sizes.
bool SameEffects(const std::vector<media::EffectEvent>& a, const std::vector<media::EffectEvent>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.play == y.play && x.index == y.index && x.pan == y.pan;
  });
}

// One recording of each kind, made once for all the tests that read it.
const std::string& SavedGameRecording() {
  // Recorded once, at the first call, and shared by every test that reads it. The tests change
  // copies of it, through WithLine and Replaced, never the text itself.
  static const std::string text = [] {
    Recorded play;
    PlaySavedGame(play);
    return play.Finish();
  }();
  return text;
}

TEST(RecordReplay, AGameSavedOnTheWayOutReplaysIdenticallyWithTheSameSoundsAndPictures) {
  Recorded play;
  PlaySavedGame(play);
  ASSERT_TRUE(play.recorder.Ended());
  ASSERT_GE(play.g.WordCount, 2);
  // The save on the way out really wrote its file while recording; the replay further down must
  // not write it.
  ASSERT_TRUE(std::filesystem::exists(play.dir.path + "data/record2.dat"));
  const std::string text = play.Finish();

  const auto replayed = ReplayText(text);
  EXPECT_EQ(replayed->verdict.outcome, Outcome::Identical) << replay::Report(replayed->verdict);
  // The scripted steps alone come to more than 200 frames, so fewer would mean the replay stopped
  // early.
  EXPECT_GT(replayed->verdict.frames, 200);
  EXPECT_EQ(replayed->verdict.score, play.g.Score);
  EXPECT_EQ(replay::StateDigest(replayed->play), replay::StateDigest(play.play));
  EXPECT_TRUE(SameEffects(replayed->p.effects, play.p.effects));
  EXPECT_EQ(MusicWithout(replayed->p.music, replayed->dir.path), MusicWithout(play.p.music, play.dir.path));
  // Only the size of the last picture is compared, not its contents.
  EXPECT_EQ(replayed->p.LastFrame().size(), play.p.LastFrame().size());
  // The save was compared with the recording, not written.
  EXPECT_TRUE(replayed->p.files.empty());
  // Not even the data folder is created: every read and write comes from the recording.
  EXPECT_FALSE(std::filesystem::exists(replayed->dir.path + "data"));
  // The report is one line ending in a newline, for example "identical: 250 frames, score 300\n".
  EXPECT_EQ(replay::Report(replayed->verdict), "identical: " + std::to_string(replayed->verdict.frames) +
                                                   " frames, score " + std::to_string(play.g.Score) + "\n");
}

// A checkpoint holds every variable but the folders, which differ from one
// machine to the next: a replay whose save failed where the recorded one's
// did not, or that could read a record2.dat the recorded one could not,
// differs there.
TEST(Checkpoint, TheStateDigestTellsEveryVariableButTheFolders) {
  struct Change {
    const char* what;
    std::function<void(lists::Play&)> make;
    bool differs;
  };
  // Each change is made on a fresh Play and its digest compared with that of an untouched one;
  // `differs` says whether the digest must notice it.
  const Change changes[] = {
      {"a save that failed", [](lists::Play& p) { p.game.SaveFailed = true; }, true},
      {"record2.dat unreadable", [](lists::Play& p) { p.game.RecordUnreadable = true; }, true},
      {"the score", [](lists::Play& p) { p.game.Score = 10; }, true},
      {"the list messages shown", [](lists::Play& p) { p.offer.messagesShown = true; }, true},
      {"the program's folder", [](lists::Play& p) { p.game.AppPath = "/elsewhere/"; }, false},
      {"the save folder", [](lists::Play& p) { p.game.SaveFolder = "/elsewhere/saves/"; }, false},
  };
  const lists::Play untouched;
  const std::string unchanged = replay::StateDigest(untouched);
  for (const Change& c : changes) {
    lists::Play play;
    c.make(play);
    EXPECT_EQ(replay::StateDigest(play) != unchanged, c.differs) << c.what;
  }
}

TEST(RecordReplay, TheGameRecordedPlaysAndSavesExactlyAsTheGameNotRecorded) {
  Plain plain;
  PlaySavedGame(plain);
  Recorded recorded;
  PlaySavedGame(recorded);
  // Recording must not change the game: its state, its sounds and the bytes of all three files it
  // writes must match the unrecorded run.
  EXPECT_EQ(replay::StateDigest(recorded.play), replay::StateDigest(plain.play));
  EXPECT_TRUE(SameEffects(recorded.p.effects, plain.p.effects));
  for (const char* file : {"data/record2.dat", "data/kiroku.txt", "data/study.txt"})
    EXPECT_EQ(ReadBytes(recorded.dir.path + file), ReadBytes(plain.dir.path + file)) << file;
}

TEST(RecordReplay, AResumedGameReplaysFromTheRecordingAloneWithoutItsSavedFiles) {
  Recorded first;
  PlaySavedGame(first);
  first.Finish();
  // Another seed than the first game's, so that this recording's header differs from the one whose
  // save it continues.
  Recorded resumed(kSeed + 1);
  PlayResumedGame(resumed, first.dir.path);
  ASSERT_EQ(resumed.g.TitleShown, game::kClear) << "the saved game was not continued";
  const std::string text = resumed.Finish();
  // The reads of the saved files, with their outcome, are in the text. This is why the replay
  // needs no data folder.
  EXPECT_NE(text.find("\nread record2.dat ok "), std::string::npos);
  EXPECT_NE(text.find("\nread kiroku.txt ok "), std::string::npos);

  const auto replayed = ReplayText(text);
  EXPECT_EQ(replayed->verdict.outcome, Outcome::Identical) << replay::Report(replayed->verdict);
  EXPECT_EQ(replayed->g.WordCount, resumed.g.WordCount);
  EXPECT_FALSE(std::filesystem::exists(replayed->dir.path + "data"));
}

TEST(RecordReplay, AGameOfAListFromTheCommandLineReplaysWithoutTheListFile) {
  TempDir elsewhere;
  // The name has a space in it, so the header's `lists` line must hold it escaped as a single
  // field.
  const std::string list = elsewhere.path + "my words.tsv";
  testing_support::WriteBytes(list, testing_support::ListText(10, 9, "授業の熟語"));
  Recorded play(kSeed, {list});
  play.Start();
  // The list of the command line is the one offered first; L steps away from it and back.
  play.Frames(100, {Key(media::kKeyL)});
  play.Frames(5, {Key(media::kKeyL)});
  // Index 1 is the list of the command line; the step away and back with L shows that the offer
  // really moves between the lists.
  ASSERT_EQ(play.play.offer.chosen, 1) << "the list is not offered";
  play.Frames(100, {Key(media::kKeyY), {InputKind::DblClick, 0, 0.0}});
  play.Autoplay(4000, [](const game::Game& g) { return g.WordCount >= 2; });
  play.Frames(20, {Key(media::kKeyEsc)});
  play.Frames(5, {Key(media::kKeyY)});
  ASSERT_TRUE(play.recorder.Ended());
  ASSERT_GE(play.g.WordCount, 2);
  const std::string text = play.Finish();
  EXPECT_NE(text.find("\nlists 1 " + replay::Escape(list) + "\n"), std::string::npos);
  std::filesystem::remove(list);

  const auto replayed = ReplayText(text);
  EXPECT_EQ(replayed->verdict.outcome, Outcome::Identical) << replay::Report(replayed->verdict);
  EXPECT_EQ(replayed->play.offer.chosen, 1);
  EXPECT_EQ(replayed->play.offer.choices.at(1).list.title, "授業の熟語");
  EXPECT_EQ(replayed->verdict.score, play.g.Score);
  EXPECT_FALSE(std::filesystem::exists(replayed->dir.path + "data"));
}

TEST(RecordReplay, AGameCutOffReplaysUpToItsLastFrameAndSaysItEndsThere) {
  Recorded play;
  play.Start();
  play.Frames(150, {Key(media::kKeyY), {InputKind::DblClick, 0, 0.0}});
  // No Finish: the program died here. Every frame reached the text at its flip.
  const std::string text = play.out.str();
  const auto replayed = ReplayText(text);
  // All 150 frames still replay; only the missing end makes the verdict Damaged.
  EXPECT_EQ(replayed->verdict.outcome, Outcome::Damaged);
  EXPECT_EQ(replayed->verdict.frames, 150);
  EXPECT_NE(replayed->verdict.where.find("the recording ends here, cut short"), std::string::npos)
      << replayed->verdict.where;
}

// The text with the first line that starts with `prefix` changed by `change`.
std::string WithLine(const std::string& text, const std::string& prefix,
                     const std::function<std::string(std::string)>& change, int skip = 0) {
  std::istringstream in(text);
  std::string out, line;
  bool done = false;
  while (std::getline(in, line)) {
    // `skip` counts the matching lines to pass over: with 0 the first match changes, with 10 the
    // eleventh. The post-decrement tests before it counts down, and `done` stops any further
    // change.
    if (!done && line.starts_with(prefix) && skip-- == 0) {
      line = change(line);
      done = true;
    }
    // Every line gets a newline back, so the result ends in one even when the input did not.
    out += line + "\n";
  }
  // A prefix that matches nothing fails the test here and does not pass through unchanged.
  EXPECT_TRUE(done) << "no line begins with " << prefix;
  return out;
}

TEST(RecordReplay, AnotherSeedDiffersAtTheFirstCheckpointWithBothStatesInWords) {
  // The whole seed line is replaced, so the game draws differently from the first frame on. The
  // difference is found only at a checkpoint, which is why the frame count is a multiple of the
  // interval.
  const std::string text = WithLine(SavedGameRecording(), "seed ", [](std::string) { return "seed 8"; });
  const auto replayed = ReplayText(text);
  const replay::Verdict& v = replayed->verdict;
  ASSERT_EQ(v.outcome, Outcome::Differs) << replay::Report(v);
  EXPECT_NE(v.where.find("the state differs"), std::string::npos);
  EXPECT_EQ(v.frames % replay::kCheckpointEvery, 0);
  EXPECT_NE(v.recorded.find("screen "), std::string::npos);
  const std::string report = replay::Report(v);
  EXPECT_NE(report.find("\n  recorded: score "), std::string::npos) << report;
  EXPECT_NE(report.find("\n  replayed: score "), std::string::npos) << report;
  EXPECT_EQ(replay::ExitStatus(v), replay::kReplayDiffers);
}

struct ChangeCase {
  const char* what;
  const char* linePrefix;
  int skip;
  std::function<std::string(std::string)> change;
  Outcome outcome;
  const char* said;  // in the verdict's `where`
};

// Lets gtest name a case by its description when a test fails, in place of a dump of the struct's
// bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class RecordingChanged : public testing::TestWithParam<ChangeCase> {};

TEST_P(RecordingChanged, IsReplayedUpToTheChangeAndSaysWhatItFound) {
  const ChangeCase& c = GetParam();
  const std::string text = WithLine(SavedGameRecording(), c.linePrefix, c.change, c.skip);
  const auto replayed = ReplayText(text);
  const replay::Verdict& v = replayed->verdict;
  EXPECT_EQ(v.outcome, c.outcome) << replay::Report(v);
  EXPECT_NE(v.where.find(c.said), std::string::npos) << v.where;
  EXPECT_EQ(replay::ExitStatus(v), replay::kReplayDiffers);
}

// Changes the first token of a frame line.
std::string FirstToken(const std::string& line, const std::string& token) {
  // The search starts at index 2, past "f ", and finds the end of the first token. "f a b" becomes
  // "f x9 b"; a line with a single token becomes "f x9".
  const size_t space = line.find(' ', 2);
  return "f " + token + (space == std::string::npos ? "" : line.substr(space));
}

// `skip` picks which matching line is changed. The checkpoint case keeps everything after the
// frame number, which starts at index 6 past "check "; the end case swaps the last field, the exit
// status.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingChanged,
    testing::Values(
        ChangeCase{"a token that is no answer", "f ", 10, [](std::string l) { return FirstToken(l, "x9"); },
                   Outcome::Damaged, "'x9' is not an answer"},
        ChangeCase{"an event with a pointer that is not a number", "f ", 10,
                   [](std::string l) { return FirstToken(l, "P2,0,nan"); }, Outcome::Damaged, "is not an answer"},
        ChangeCase{"a frame whose answers are not the game's", "f ", 10,
                   [](std::string l) { return FirstToken(l, "m0"); }, Outcome::Differs,
                   "the recording has a music command where the replayed game asks for"},
        ChangeCase{"a frame with one answer too few", "f ", 20, [](std::string) { return std::string("f"); },
                   Outcome::Differs, "the recording has the end of a frame where the replayed game asks for"},
        ChangeCase{"a saved file read as something else", "read ", 0,
                   [](std::string) { return std::string("read study.txt missing - -"); }, Outcome::Differs,
                   "the replayed game reads record2.dat, the recorded one read study.txt"},
        ChangeCase{"a read whose bytes are damaged", "read ", 0,
                   [](std::string) { return std::string("read record2.dat ok A*== -"); }, Outcome::Damaged,
                   "the fields of 'read' are damaged"},
        ChangeCase{"a save whose bytes were others", "write 2 ", 0,
                   [](std::string l) { return l.replace(l.find("record2.dat ") + 12, 16, "0123456789abcdef"); },
                   Outcome::Differs, "the replayed game writes other bytes to record2.dat"},
        ChangeCase{"a checkpoint of another frame", "check ", 1,
                   [](std::string l) { return "check 7" + l.substr(l.find(' ', 6)); }, Outcome::Damaged,
                   "a checkpoint of frame 7 where the replay is at frame 120"},
        ChangeCase{"a damaged checkpoint", "check ", 0, [](std::string) { return std::string("check sixty"); },
                   Outcome::Damaged, "a damaged checkpoint"},
        ChangeCase{"another exit status", "end ", 0, [](std::string l) { return l.substr(0, l.rfind(' ')) + " 3"; },
                   Outcome::Differs, "the recorded program ended with status 3"},
        ChangeCase{"more after the end", "end ", 0, [](std::string l) { return l + "\nf 16"; }, Outcome::Damaged,
                   "more follows the end of the program"},
        ChangeCase{"an empty line", "f ", 30, [](std::string l) { return "\n" + l; }, Outcome::Damaged,
                   "an empty line"}));

TEST(RecordReplay, ASaveThatFailedWhenRecordedFailsInTheReplayAndTheQuestionStaysUp) {
  // The recorded save failed (a full disk): the replayed game must hear the
  // same, keep the question up and go on, which the recorded one did not.
  const std::string text = WithLine(SavedGameRecording(), "write 2 ",
                                    [](std::string l) { return l.substr(0, l.rfind(" ok ")) + " failed disk%20full"; });
  // The failure's reason is written as a single field with no space in it, as every field in the
  // recording is.
  const auto replayed = ReplayText(text);
  // The failure came from the recording, not from the disk: the replayed game keeps its question
  // up instead of ending.
  EXPECT_EQ(replayed->g.SaveFailed, true);
  EXPECT_EQ(replayed->g.SavePrompt, game::kSet);
}

std::string Cut(const std::string& text, size_t bytes) { return text.substr(0, bytes); }

TEST(RecordReplay, DamageAtTheEndOfTheFileOrInALineTooLongIsNamedWithItsLine) {
  const std::string& text = SavedGameRecording();
  const size_t lastFrame = text.rfind("\nf ");
  ASSERT_NE(lastFrame, std::string::npos);
  // `lastFrame` is the newline just before the last frame line, so the lines up to and including
  // it number `lines`, and the last frame line is line `lines + 1`.
  const int lines = static_cast<int>(std::count(text.begin(), text.begin() + lastFrame + 1, '\n'));

  // Three bytes past that newline keep "f " with no newline after it: a line cut in the middle.
  const auto halfLine = ReplayText(Cut(text, lastFrame + 3));
  EXPECT_EQ(halfLine->verdict.outcome, Outcome::Damaged);
  EXPECT_EQ(halfLine->verdict.where, "line " + std::to_string(lines + 1) + ": the line is cut short");

  // "f" and the spaces after it make one character more than the longest line allowed.
  const std::string longLine = Cut(text, lastFrame + 1) + "f" + std::string(replay::kLongestLine, ' ') + "\n";
  const auto tooLong = ReplayText(longLine);
  EXPECT_EQ(tooLong->verdict.outcome, Outcome::Damaged);
  EXPECT_NE(tooLong->verdict.where.find("is longer than"), std::string::npos) << tooLong->verdict.where;
}

TEST(RecordReplay, AtTheRecordedPaceTheReplayTakesTheRecordedTimeAndTheViewerStopsIt) {
  const std::string& text = SavedGameRecording();
  const auto whole = ReplayText(text, replay::Pace::Recorded);
  ASSERT_EQ(whole->verdict.outcome, Outcome::Identical) << replay::Report(whole->verdict);
  // The headless clock stands still but for the waits: the replay waited the game's whole time.
  EXPECT_GE(whole->p.clock, static_cast<uint32_t>(whole->verdict.frames) * 16 - 16);

  // The viewer's other input does nothing to the game replayed.
  const auto watched = ReplayText(text, replay::Pace::Recorded, {Key(media::kKeyY), {InputKind::MouseDown, 1, 0.0}});
  EXPECT_EQ(watched->verdict.outcome, Outcome::Identical) << replay::Report(watched->verdict);
  // Esc, closing the window and quitting each stop the replay after its first frame. Stopping
  // counts as identical for the exit status, and the score so far is 0.
  for (const InputEvent stop :
       {Key(media::kKeyEsc), InputEvent{InputKind::Close, 0, 0.0}, InputEvent{InputKind::Quit, 0, 0.0}}) {
    const auto stopped = ReplayText(text, replay::Pace::Recorded, {stop});
    EXPECT_EQ(stopped->verdict.outcome, Outcome::Stopped);
    EXPECT_EQ(stopped->verdict.frames, 1);
    EXPECT_EQ(replay::ExitStatus(stopped->verdict), replay::kReplayIdentical);
    EXPECT_EQ(replay::Report(stopped->verdict), "stopped: 1 frames, score 0\n");
  }
}

TEST(RecordReplay, AFailureOfTheRecordedPlatformIsRaisedAgainInTheReplay) {
  // The recorded game found no display: the error path, and the end.
  std::ostringstream out;
  // A recording written by hand: a failure call in place of any frames, a checkpoint of a fresh
  // game at frame 0, and an end at frame 0 with status 1.
  replay::Writer writer(out);
  writer.WriteHeader(HeaderWithSeed(1));
  writer.Call(replay::kFailureCall, replay::Fields(replay::Failure{"open-display", "no display: none here"}));
  const lists::Play fresh;
  writer.Check(0, replay::StateDigest(fresh), replay::StateWords(fresh.game));
  writer.End(0, 1);
  testing::internal::CaptureStderr();
  const auto replayed = ReplayText(out.str());
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(replayed->verdict.outcome, Outcome::Identical) << replay::Report(replayed->verdict);
  // The replay prints the recorded failure on standard error itself, with the game's prefix, just
  // as the recorded program did.
  EXPECT_EQ(errors, "yojishot: no display: none here\n");
  EXPECT_TRUE(replayed->p.displayRestored);
}

// A file that a replay can open, from its text.
struct RecordingFile {
  // Binary mode writes the text byte for byte. The temporary stream is closed at the end of the
  // statement, so the file is complete before any test opens it; `path` is built from `dir`
  // because it is declared after it.
  explicit RecordingFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  TempDir dir;
  std::string path = dir.path + "game.rec";
};

struct HeaderCase {
  const char* what;
  std::function<std::string(const std::string&)> change;
  bool anyVersion;
  int status;
  // Empty means nothing may appear on standard error at all; "FILE" stands for the recording's
  // path.
  const char* err;  // standard error, after "yojishot-sim: cannot replay FILE: " unless it is whole
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.what; }

class RecordingOpened : public testing::TestWithParam<HeaderCase> {};

TEST_P(RecordingOpened, IsRefusedOrReplayedWithItsStatus) {
  const HeaderCase& c = GetParam();
  const RecordingFile file(c.change(SavedGameRecording()));
  // The last field lets a recording of another game version be replayed, with a warning; the case
  // "replayed all the same" shows it turning a refusal into status 0.
  const replay::ThisGame self{YOJISHOT_VERSION, replay::BuiltInMaterial(), c.anyVersion};
  std::ostringstream out, err;
  TempDir app;
  const int status = replay::ReplayFile(
      file.path, self, replay::Pace::Fastest,
      [&] { return std::make_unique<media::HeadlessPlatform>(app.path, testing_support::AssetDir()); }, out, err,
      "yojishot-sim");
  EXPECT_EQ(status, c.status) << out.str() << err.str();
  std::string expected = c.err;
  // A message that begins with the program's own prefix is compared whole. Any other one gets the
  // usual "cannot replay PATH: " opening and a newline.
  if (const size_t at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, file.path);
  if (!expected.empty() && !expected.starts_with("yojishot-sim: "))
    expected = "yojishot-sim: cannot replay " + file.path + ": " + expected + "\n";
  EXPECT_EQ(err.str(), expected);
  if (c.status == replay::kReplayRefused) {
    // A refused recording prints no report at all.
    EXPECT_EQ(out.str(), "");
  }
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string out = text;
  // The first occurrence only. `from` must occur in the text: find gives npos otherwise, and
  // std::string::replace throws std::out_of_range for a position past the end.
  out.replace(out.find(from), from.size(), to);
  return out;
}

// A material line naming the built-in idioms with another digest than this game's.
const std::string kOtherMaterial = "material built-in 0123456789abcdef";

// The day the game saw is kept: the replay gives it back whatever the day
// where it runs. Here the day decides what the review offers: a word falls
// due on the recorded day, so another day replays another title.
TEST(RecordReplay, TheDayTheGameSawIsKeptAndGivenBack) {
  Recorded recorded;
  // Table index 7, the same index the study file written below names on its data line.
  const std::string idiom = game::kIdiomTable[7].idiom;
  std::filesystem::create_directories(recorded.dir.path + "data");
  // Written into the recorded game's folder before it starts, so that this word falls due on the
  // recorded day and the review offers it.
  std::ofstream(recorded.dir.path + "data/study.txt") << "index drawn answered idiom\n7 1 1 " << idiom << "\n";
  std::ofstream(recorded.dir.path + "data/review.txt") << "day 2027-01-01\nstage due word\n1 2027-03-05 " << idiom
                                                       << "\n";
  recorded.p.today = {2027, 3, 5};
  PlaySavedGame(recorded);
  const std::string text = recorded.Finish();
  ASSERT_NE(text.find("\ndate 2027-03-05\n"), std::string::npos);
  const auto replayed = ReplayText(text);
  EXPECT_EQ(replayed->verdict.outcome, Outcome::Identical) << replayed->verdict.where;
  // On an earlier day nothing is due, so the replayed game shows something else and the verdict is
  // Differs.
  const auto earlier = ReplayText(Replaced(text, "\ndate 2027-03-05\n", "\ndate 2027-03-01\n"));
  EXPECT_EQ(earlier->verdict.outcome, Outcome::Differs) << "nothing due on that day";
  // A month that does not exist is damage in the recording, not a different day.
  const auto damaged = ReplayText(Replaced(text, "\ndate 2027-03-05\n", "\ndate 2027-13-05\n"));
  EXPECT_EQ(damaged->verdict.outcome, Outcome::Damaged) << damaged->verdict.where;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingOpened,
    testing::Values(
        HeaderCase{"as recorded", [](const std::string& t) { return t; }, false, 0, ""},
        HeaderCase{"not a recording", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n", 8); }, false, 2,
                   "it is not a yojishot recording"},
        HeaderCase{"an empty file", [](const std::string&) { return std::string(); }, false, 2,
                   "it is not a yojishot recording"},
        HeaderCase{"another format",
                   [](const std::string& t) { return Replaced(t, "yojishot-recording 2", "yojishot-recording 3"); },
                   false, 2, "it is a recording of format 3; this yojishot reads formats 1 to 2"},
        HeaderCase{"another game version",
                   [](const std::string& t) { return Replaced(t, "game " YOJISHOT_VERSION, "game 0.9.0"); }, false, 2,
                   "it was recorded by yojishot 0.9.0, this is yojishot " YOJISHOT_VERSION},
        HeaderCase{"another game version replayed all the same",
                   [](const std::string& t) { return Replaced(t, "game " YOJISHOT_VERSION, "game 0.9.0"); }, true, 0,
                   "yojishot-sim: replaying FILE all the same: it was recorded by yojishot 0.9.0, this is "
                   "yojishot " YOJISHOT_VERSION "\n"},
        HeaderCase{"a damaged seed", [](const std::string& t) { return Replaced(t, "seed 7", "seed x"); }, false, 1,
                   "its header is damaged: line 4: a damaged seed"},
        HeaderCase{"fewer lists than the header counts",
                   [](const std::string& t) { return Replaced(t, "lists 0", "lists 2 one.tsv"); }, false, 1,
                   "its header is damaged: line 6: expected the header's 'lists' line"},
        HeaderCase{"a header cut short", [](const std::string& t) { return t.substr(0, t.find("seed")); }, false, 1,
                   "its header is damaged: line 4: the header ends before its 'seed' line"}));

TEST(RecordReplay, ARecordingOfOtherIdiomsIsRefusedNamingBoth) {
  const std::string& text = SavedGameRecording();
  const size_t at = text.find("material ");
  // Only the material line is swapped; everything from its newline onward is kept as recorded.
  const RecordingFile file(text.substr(0, at) + kOtherMaterial + text.substr(text.find('\n', at)));
  const replay::Material self = replay::BuiltInMaterial();
  // Any game version is allowed here, yet the recording is refused all the same: other idioms are
  // never waived.
  const replay::Opened opened = replay::OpenRecording(file.path, {YOJISHOT_VERSION, self, true});
  EXPECT_EQ(opened.recording, nullptr);
  EXPECT_EQ(opened.status, replay::kReplayRefused);
  EXPECT_EQ(opened.message, "cannot replay " + file.path +
                                ": it plays the idioms built-in 0123456789abcdef, this game has built-in " +
                                self.digest);
}

TEST(RecordReplay, ARecordingThatCannotBeWrittenSaysSoOnceAndTheGameGoesOn) {
  TempDir dir;
  lists::Play play;
  const game::Game& g = play.game;
  media::HeadlessPlatform p(dir.path, testing_support::AssetDir());
  // A stream with no buffer sets its bad bit at the first write, and every later write fails too.
  std::ostream broken(nullptr);  // every write fails
  testing::internal::CaptureStderr();
  replay::RecordingPlatform recorder(p, play, broken, HeaderWithSeed(1), "full.rec");
  frame::Loop loop;
  frame::StartUp(play, recorder, loop);
  // The loop goes on through the recorder for 120 frames after the failure, and Finish writes once
  // more; the single message captured shows that the failure is reported only once.
  for (int i = 0; i < 120; ++i) frame::LoopPass(play, recorder, loop);
  recorder.Finish(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "yojishot: the recording full.rec cannot be written any further; the game goes on unrecorded\n");
  // The title's letters kept moving, so the game itself went on unrecorded.
  EXPECT_EQ(g.TitleLetters[0].Y, 100) << "the title went on";
}

TEST(RecordingFormat, FieldsAndBytesComeBackAsTheyWere) {
  const std::string texts[] = {
      "", "-", "%", "two words", "line\nbreak\r", "四字熟語", std::string("\0\x7f\x01", 3), "%2D", "100%"};
  for (const std::string& text : texts) {
    const std::string field = replay::Escape(text);
    // An escaped field never holds a space or a line break, so each field stays a single token on
    // its line.
    EXPECT_EQ(field.find_first_of(" \n\r"), std::string::npos) << field;
    std::string back;
    EXPECT_TRUE(replay::Unescape(field, back)) << field;
    EXPECT_EQ(back, text);
  }
  // Lengths 0 to 6 cover every remainder modulo three, and so every padding case of Base64, twice
  // over.
  for (size_t n = 0; n < 7; ++n) {
    const std::string bytes = std::string("\0\xff\x10\x80zA\n", 7).substr(0, n);
    std::string back;
    EXPECT_TRUE(replay::FromBase64(replay::Base64(bytes), back)) << n;
    EXPECT_EQ(back, bytes);
  }
}

TEST(RecordingFormat, DamagedFieldsAreRefused) {
  std::string out;
  for (const char* field : {"", "%", "%2", "%G0", "ab%"}) EXPECT_FALSE(replay::Unescape(field, out)) << field;
  for (const char* field : {"A", "AB=", "A===", "AB*=", "=AAA", "AA=A"})
    EXPECT_FALSE(replay::FromBase64(field, out)) << field;
}

TEST(RecordingFormat, EventsOfKindsTheFormatHasNeverSeenComeBackWhole) {
  // Kind, code and value: a new kind of input needs nothing new here.
  std::ostringstream out;
  replay::Writer writer(out);
  // A kind the enum does not name, a negative code, and a pointer value near the smallest double
  // all come back exactly, so the format keeps kind, code and value without knowing what they
  // mean.
  const InputEvent events[] = {{static_cast<InputKind>(42), -7, 0.5},
                               {InputKind::MouseMove, 0, 1e-300},
                               {InputKind::Wheel, -3, 0.0},
                               {InputKind::KeyDown, 0, 0.0}};
  for (const InputEvent& e : events) writer.Event(true, e);
  writer.Flip();
  std::istringstream in(out.str());
  replay::Reader reader(in);
  for (const InputEvent& e : events) {
    const replay::Item item = reader.Take();
    // Each event comes back as a Wait item of its own, then the Flip ends the frame and Eof
    // follows.
    ASSERT_EQ(item.kind, replay::ItemKind::Wait);
    ASSERT_TRUE(item.event);
    EXPECT_EQ(item.event->kind, e.kind);
    EXPECT_EQ(item.event->code, e.code);
    EXPECT_EQ(item.event->x, e.x);
  }
  EXPECT_EQ(reader.Take().kind, replay::ItemKind::Flip);
  EXPECT_EQ(reader.Take().kind, replay::ItemKind::Eof);
}

// A pad's event keeps the names printed on its buttons, so that a replay
// shows the texts the player saw. An Xbox pad's events are written as
// before the pads were told apart, and recordings of then read as Xbox's.
TEST(RecordingFormat, APadsEventKeepsTheNamesOnItsButtons) {
  std::ostringstream out;
  replay::Writer writer(out);
  const InputEvent events[] = {{InputKind::PadDown, media::kPadA, 0.0, media::PadFaces::PlayStation},
                               {InputKind::PadAxis, media::kPadLeftX, -1.5, media::PadFaces::NintendoByPosition},
                               {InputKind::PadDown, media::kPadB, 0.0, media::PadFaces::Xbox}};
  for (const InputEvent& e : events) writer.Event(true, e);
  writer.Flip();
  const std::string text = out.str();
  // The line is checked whole. The Xbox event carries no field for the names on its buttons, as
  // events were written before the pads were told apart.
  EXPECT_NE(text.find("f W12,0,0,1 W14,0,-1.5,3 W12,1\n"), std::string::npos) << text;
  std::istringstream in(text);
  replay::Reader reader(in);
  for (const InputEvent& e : events) {
    const replay::Item item = reader.Take();
    ASSERT_TRUE(item.event);
    EXPECT_EQ(item.event->faces, e.faces);
    EXPECT_EQ(item.event->x, e.x);
  }
  // Names the game does not know are damage, not a pad of some make.
  std::string unknown = text;
  // The same line with a faces field that names no known pad must read as damage.
  unknown.replace(unknown.find("W12,0,0,1"), 9, "W12,0,0,4");
  std::istringstream damaged(unknown);
  replay::Reader damagedReader(damaged);
  EXPECT_EQ(damagedReader.Take().kind, replay::ItemKind::Damaged);
}

}  // namespace
