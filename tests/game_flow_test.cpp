// Starting a game and clearing it: the record check, its effects, music and
// file, and what the next game brings back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/flow.h"
#include "input/keyboard.h"
#include "save/save_grid.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::FixtureDir;
using testing_support::FramesUntilGameOver;
using testing_support::HeadlessGame;
using testing_support::LoseCannon;
using testing_support::PutSavedGame;
using testing_support::ReadBytes;

// Drives a headless game through its endings and checks the flags, effects, song commands and
// files that follow. Most tests start with Resume, which continues the fixture's saved game (score
// 650, best 15000, music on). Some then call SwitchMusicOff, and each ends the game either with
// Clear, which calls game::ClearGame directly, or with GameOver, which runs frames until the
// game-over screen. The tables kClearCases and kNextGames pair each mix of record and music state
// with its expected outcome. A Listener hung on Game::Ends records each end report. kReplay is the
// song traffic expected when the next game rewinds the current song instead of opening a new one.
const std::vector<std::string> kReplay = {"seek song to 0", "play song"};

std::vector<std::string> OpenAndPlay(const std::string& appPath, const char* tune) {
  return {"stop song", "close song", "open \"" + appPath + "data/" + tune + "\" alias song", "play song"};
}

// Sends one key-down through the input layer, against the test's play state and platform, as a
// real key press would.
void Press(HeadlessGame& h, int key) { input::KeyDown(h.play, h.p, key); }

// The hand-built saved game resumed: score 650, best score 15000, music on.
void Resume(HeadlessGame& h) {
  // The saved game must be in place before Start so that the title offers to continue it. Y
  // accepts, and two frames let the resumed game run.
  PutSavedGame(h);
  h.Start();
  Press(h, media::kKeyY);
  // An ASSERT in a void helper only returns from the helper, so callers that go on must check
  // HasFatalFailure themselves.
  ASSERT_EQ(h.g.TitleShown, kClear);
  h.Frames(2);
}

// Z toggles music. Since every caller starts from Resume with music on, the toggle must leave it
// clear.
void SwitchMusicOff(HeadlessGame& h) {
  Press(h, media::kKeyZ);
  ASSERT_EQ(h.g.MusicOn, kClear);
}

// HighScore is set just before the clear so the record check compares the score of 650 against
// bestBefore. The clock moves on 1000 ms so any tick ClearGame stamps differs from earlier ones.
// The platform logs are emptied so the assertions see only ClearGame's requests.
void Clear(HeadlessGame& h, int32_t bestBefore) {
  h.g.HighScore = bestBefore;
  h.p.clock += 1000;
  h.p.music.clear();
  h.p.effects.clear();
  h.p.files.clear();
  game::ClearGame(h.g, h.p);
}

// Loses the cannon, then runs frames until the game-over screen is shown.
void GameOver(HeadlessGame& h) {
  LoseCannon(h);
  FramesUntilGameOver(h);
}

// ---------------------------------------------------------------------------
// ClearGame

struct ClearCase {
  const char* name;
  int32_t bestBefore;  // the score is 650
  bool musicOn;
  // Whether 650 beats bestBefore. A score equal to the best is not a record, as the 650 case
  // shows.
  bool record;
};

const ClearCase kClearCases[] = {
    {"record, music on", 600, true, true},
    {"record, music off", 600, false, true},
    {"equal score, music on", 650, true, false},
    {"lower score, music off", 15000, false, false},
};

TEST(GameFlowClear, RecordCheckEffectsMusicAndFile) {
  for (const ClearCase& c : kClearCases) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    Resume(h);
    if (!c.musicOn) SwitchMusicOff(h);
    const int32_t blinkBefore = h.g.BlinkTick;
    Clear(h, c.bestBefore);
    const game::Game& g = h.g;

    // Exactly one effect, centred: 5 for a record, 7 otherwise.
    ASSERT_EQ(h.p.effects.size(), 1u);
    EXPECT_EQ(h.p.effects[0].index, c.record ? 5 : 7);
    EXPECT_EQ(h.p.effects[0].pan, 0);
    // The song is always stopped. Only a record then opens bgm3.mid, which turns MusicOn on even
    // if it was off, while MusicWasOn keeps the state from before the clear.
    std::vector<std::string> music = {"stop song"};
    if (c.record)
      for (const std::string& m : OpenAndPlay(g.AppPath, "bgm3.mid")) music.push_back(m);
    EXPECT_EQ(h.p.music, music);
    EXPECT_EQ(g.MusicOn, c.record ? kSet : kClear);
    EXPECT_EQ(g.MusicWasOn, c.musicOn ? kSet : kClear);
    // BlinkTick and MusicTick take the clock only on a record; otherwise BlinkTick is left
    // unchanged.
    EXPECT_EQ(g.BlinkTick, c.record ? static_cast<int32_t>(h.p.clock) : blinkBefore);
    if (c.record) {
      EXPECT_EQ(g.MusicTick, static_cast<int32_t>(h.p.clock));
    }

    EXPECT_EQ(g.ClearShown, kSet);
    EXPECT_EQ(g.ClearY, -200);
    EXPECT_EQ(g.ClearStep, 5);
    EXPECT_EQ(g.HighScore, c.bestBefore);  // raised only by the next game
    EXPECT_EQ(g.Score, 650);
    EXPECT_EQ(g.Cannon.Active, kSet);
    // The grid's score row is zeroed. The best in the grid is 650 only on a record; otherwise it
    // stays at the file's 15000, even in the equal case where HighScore was set to 650.
    EXPECT_EQ(g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);
    EXPECT_EQ(g.SaveGrid[save::kHighScoreRow][save::kScoresColumn], c.record ? 650 : 15000);
    // Three files are written in this order, and the record file holds exactly the encoding of the
    // grid in memory.
    EXPECT_EQ(h.p.files, (std::vector<std::string>{"data/record2.dat", "data/study.txt", "data/review.txt"}));
    EXPECT_EQ(ReadBytes(h.dir.path + "data/record2.dat"), save::EncodeSaveGrid(g.SaveGrid));
    EXPECT_FALSE(h.p.Ended());
  }
}

// A score of 40000 does not fit the saved cell, so the file holds 32767. Shift then Y starts the
// next game, whose HighScore is still 40000, so the next game's best does not come from that cell.
TEST(GameFlowClear, RecordBeyondSixteenBitsIsStoredAs32767) {
  HeadlessGame h;
  Resume(h);
  h.g.Score = 40000;
  Clear(h, 15000);
  EXPECT_EQ(save::DecodeSaveGrid(ReadBytes(h.dir.path + "data/record2.dat"))[save::kHighScoreRow][save::kScoresColumn], 32767);
  Press(h, media::kKeyShift);
  Press(h, media::kKeyY);
  EXPECT_EQ(h.g.HighScore, 40000);  // the game itself keeps all 32 bits
}

// With writes failing, the error goes to stderr and play goes on. The banner starts at -200 and
// moves 5 per frame, so after ten frames it is at -150. The record file keeps the fixture's bytes.
TEST(GameFlowClear, FailedWriteIsReportedAndTheGameGoesOn) {
  HeadlessGame h;
  Resume(h);
  h.p.failWrites = true;
  testing::internal::CaptureStderr();
  Clear(h, 600);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("yojishot: cannot write"), std::string::npos) << errors;
  EXPECT_EQ(h.g.ClearShown, kSet);
  h.Frames(10);
  EXPECT_FALSE(h.p.Ended());
  EXPECT_EQ(h.g.ClearY, -150);
  EXPECT_EQ(ReadBytes(h.dir.path + "data/record2.dat"), ReadBytes(FixtureDir() + "save_record2.dat"));
}

// With CycleCount 2, DrawCount 102 and no letter left, one frame clears the game with effect 7;
// the best is 15000, so this is no record. DrawCount staying at 102 over five more frames shows
// that no further round was drawn.
TEST(GameFlowClear, LastRoundPlayedOutClearsTheGameInTheFrame) {
  HeadlessGame h;
  Resume(h);
  h.g.CycleCount = 2;
  h.g.DrawCount = 102;
  for (game::Actor& letter : h.g.Letters) letter.Active = kClear;
  h.p.effects.clear();
  h.Frames(1);
  EXPECT_EQ(h.g.ClearShown, kSet);
  ASSERT_FALSE(h.p.effects.empty());
  EXPECT_EQ(h.p.effects.back().index, 7);
  h.Frames(5);  // letters and hazards are no longer updated
  EXPECT_EQ(h.g.DrawCount, 102);
}

// ---------------------------------------------------------------------------
// The next game

struct NextGameCase {
  const char* name;
  // Ends the resumed game, after switching music off first in the music-off cases.
  std::function<void(HeadlessGame&)> endFirstGame;
  std::function<std::vector<std::string>(const std::string&)> music;  // sent by the next game's start
  game::Flag musicOn;                                                  // after it
  int32_t best;                                                        // after it
};

// After a record the clear is already playing bgm3, so the next game opens bgm2 and keeps 650 as
// the best. Without a record the next game rewinds and replays the current song. With music off it
// sends nothing and MusicOn stays clear.
const std::vector<NextGameCase> kNextGames = {
    {"after a record with music on",
     [](HeadlessGame& h) { Clear(h, 600); },
     [](const std::string& app) { return OpenAndPlay(app, "bgm2.mid"); }, kSet, 650},
    {"after a record with music off",
     [](HeadlessGame& h) {
       SwitchMusicOff(h);
       Clear(h, 600);
     },
     [](const std::string&) { return std::vector<std::string>{}; }, kClear, 650},
    {"after a clear without record, music on",
     [](HeadlessGame& h) { Clear(h, 650); },
     [](const std::string&) { return kReplay; }, kSet, 650},
    {"after a clear without record, music off",
     [](HeadlessGame& h) {
       SwitchMusicOff(h);
       Clear(h, 15000);
     },
     [](const std::string&) { return std::vector<std::string>{}; }, kClear, 15000},
    {"after a game over with music on", GameOver, [](const std::string&) { return kReplay; }, kSet, 15000},
    {"after a game over with music off",
     [](HeadlessGame& h) {
       SwitchMusicOff(h);
       GameOver(h);
     },
     [](const std::string&) { return std::vector<std::string>{}; }, kClear, 15000},
};

TEST(GameFlowNextGame, MusicAndBestScoreFollowHowTheLastGameEnded) {
  for (const NextGameCase& c : kNextGames) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    Resume(h);
    c.endFirstGame(h);
    // Stops this case if a helper's ASSERT failed inside endFirstGame.
    ASSERT_FALSE(HasFatalFailure());
    // Shift, then N, starts the next game in hint mode 2. The clock moves on 500 ms so a MusicTick
    // stamped by the new start can be told apart from the old one.
    Press(h, media::kKeyShift);
    h.p.clock += 500;
    h.p.music.clear();
    const int32_t musicTickBefore = h.g.MusicTick;
    Press(h, media::kKeyN);
    EXPECT_EQ(h.g.TitleShown, kClear);
    EXPECT_EQ(h.g.HintMode, 2);
    EXPECT_EQ(h.p.music, c.music(h.g.AppPath));
    EXPECT_EQ(h.g.MusicOn, c.musicOn);
    // MusicTick is restamped only when music ends up on.
    EXPECT_EQ(h.g.MusicTick, c.musicOn == kSet ? static_cast<int32_t>(h.p.clock) : musicTickBefore);
    EXPECT_EQ(h.g.HighScore, c.best);
  }
}

// With no save in place the best is 10000. The first start from the title sends no song commands,
// and it resets the answer rows, so row 7's idiom goes from 0 to -1.
TEST(GameFlowNextGame, FirstGameFromTheTitleLeavesTheTitleMusicPlaying) {
  HeadlessGame h;
  h.Start();
  EXPECT_EQ(h.g.AnswerIdiom[7], 0);  // before the first game
  h.p.music.clear();
  h.StartPlaying(1);
  EXPECT_TRUE(h.p.music.empty());
  EXPECT_EQ(h.g.MusicOn, kSet);
  EXPECT_EQ(h.g.HighScore, 10000);
  EXPECT_EQ(h.g.AnswerIdiom[7], -1);
}

TEST(GameFlowNextGame, NewGameAfterGameOverStartsAfresh) {
  HeadlessGame h;
  Resume(h);
  GameOver(h);
  // The Solved set is copied so the test can check that it carries over into the new game.
  const auto solved = h.g.Solved;
  h.p.clock += 700;
  Press(h, media::kKeyShift);
  // Shift then Y after a game over starts afresh in hint mode 1. Energy, score, rows, counters and
  // letters are reset, while LifeMark and Solved carry over.
  Press(h, media::kKeyY);
  const game::Game& g = h.g;
  EXPECT_EQ(g.Lives, 10);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.LifeMark, 8450);  // kept from the game before
  EXPECT_EQ(g.RowY, 440);
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.WordCount, 0);
  EXPECT_EQ(g.RoundWords, 0);
  EXPECT_EQ(g.CycleCount, 0);
  EXPECT_EQ(g.DrawCount, 3);  // the first round's candidates from a fresh pool
  int drawn = 0;
  for (game::Flag f : g.Drawn) drawn += f == kSet;
  EXPECT_EQ(drawn, 3);
  // Each of the three candidates drawn from the fresh pool must be marked in Drawn.
  for (int16_t c : g.Candidates) EXPECT_EQ(g.Drawn[c], kSet);
  for (int r = 0; r < game::kAnswerRows; ++r) {
    ASSERT_EQ(g.Answers[r], "") << r;
    ASSERT_EQ(g.AnswerIdiom[r], -1) << r;
    ASSERT_EQ(g.GoldPos[r], 0) << r;
  }
  EXPECT_EQ(g.Solved, solved);
  for (const game::Actor& letter : g.Letters) {
    EXPECT_EQ(letter.Active, kSet);
    EXPECT_EQ(letter.Caught, kClear);
    // Each letter restarts at speed 4, in either direction.
    EXPECT_EQ(std::abs(letter.DX), 4);
  }
  // HazardTick takes the start's clock, so the first hazard waits a full interval.
  EXPECT_EQ(g.HazardTick, static_cast<int32_t>(h.p.clock));
  EXPECT_EQ(g.Dying, kClear);
  EXPECT_EQ(g.GameOverShown, kClear);
  EXPECT_EQ(g.Cannon.Active, kSet);
  EXPECT_EQ(g.HintMode, 1);
  EXPECT_EQ(g.ModeChosen, kClear);
}

TEST(GameFlowNextGame, GameClearedWhilePausedStartsTheNextPaused) {
  HeadlessGame h;
  Resume(h);
  // Space pauses the game. It is pressed again on the clear screen, where it does nothing, so the
  // next game starts paused and only the Space after it resumes play.
  Press(h, media::kKeySpace);
  Clear(h, 15000);
  Press(h, media::kKeySpace);  // no pause switch on the clear screen
  Press(h, media::kKeyShift);
  Press(h, media::kKeyY);
  EXPECT_EQ(h.g.ClearShown, kClear);
  EXPECT_EQ(h.g.Paused, kSet);
  Press(h, media::kKeySpace);
  EXPECT_EQ(h.g.Paused, kClear);
}


// ---------------------------------------------------------------------------
// The end told to the layer above

// What a listener heard, and what the platform had been asked by then.
struct Heard {
  game::Ending ending;
  int32_t score;
  bool newRecord;
  // Indices of the effects played before the report arrived, used to check that the end's own
  // effect came first.
  std::vector<int> effectsBefore;
  // Number of files written before the report; zero in every case.
  size_t filesBefore;
};

// Builds an EndListener. Its first callable answers whether the best may be kept; its second
// records each report together with the platform's effect and file logs at that moment. Both
// capture this, so a Listener must stay in place and outlive the game's use of Ends.
struct Listener {
  bool keepsBest = true;
  std::vector<Heard> heard;
  game::EndListener ends;
  explicit Listener(const media::HeadlessPlatform& p)
      : ends{[this] { return keepsBest; },
             [this, &p](game::Game&, media::Platform&, const game::EndReport& r) {
               std::vector<int> effects;
               for (const media::EffectEvent& e : p.effects) effects.push_back(e.index);
               heard.push_back({r.ending, r.score, r.newRecord, effects, p.files.size()});
             }} {}
};

// The game tells its end once, after its own effect and before anything is
// written; whether a score is a record is the listener's to allow.
TEST(GameFlowEnd, TheListenerHearsEachEndOnceAfterItsEffect) {
  struct Case {
    const char* what;
    bool clear, keepsBest;
    int32_t bestBefore;
    game::Ending ending;
    bool newRecord;
    int effect;  // the end's own
  };
  // A clear above the best is a record only if the listener allows it. A game over never reports a
  // record, even above the best.
  const Case cases[] = {
      {"clear above the best", true, true, 600, game::Ending::GameClear, true, 5},
      {"clear below the best", true, true, 15000, game::Ending::GameClear, false, 7},
      {"clear above a best it may not keep", true, false, 600, game::Ending::GameClear, false, 7},
      {"game over above the best", false, true, 600, game::Ending::GameOver, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessGame h;
    Resume(h);
    Listener listener(h.p);
    listener.keepsBest = c.keepsBest;
    h.g.Ends = &listener.ends;
    if (c.clear) {
      Clear(h, c.bestBefore);
    } else {
      h.g.HighScore = c.bestBefore;
      h.p.effects.clear();
      h.p.files.clear();
      GameOver(h);
      // Extra frames after the game-over screen check that the end is not reported a second time.
      h.Frames(5);
    }
    ASSERT_EQ(listener.heard.size(), 1u);
    const Heard& heard = listener.heard[0];
    EXPECT_EQ(heard.ending, c.ending);
    EXPECT_EQ(heard.score, 650);
    EXPECT_EQ(heard.newRecord, c.newRecord);
    EXPECT_EQ(heard.effectsBefore.back(), c.effect);
    EXPECT_EQ(heard.filesBefore, 0u);
    EXPECT_TRUE(h.p.files.empty()) << "the game writes no file of its own";
    if (c.clear) {
      EXPECT_EQ(game::NewRecord(h.g), c.newRecord) << "the clear screen shows what the listener heard";
    }
  }
}

// A game with no one above it plays its end as ever, keeps nothing, and
// counts a score above the best as a record.
TEST(GameFlowEnd, AGameOnItsOwnClearsWithoutWriting) {
  HeadlessGame h;
  Resume(h);
  // With no listener, ClearGame decides the record by itself: 650 above 600 counts.
  h.g.Ends = nullptr;
  Clear(h, 600);
  EXPECT_EQ(h.g.ClearShown, kSet);
  ASSERT_EQ(h.p.effects.size(), 1u);
  EXPECT_EQ(h.p.effects[0].index, 5) << "the record fanfare";
  EXPECT_TRUE(game::NewRecord(h.g));
  EXPECT_TRUE(h.p.files.empty());
}

}  // namespace
