/*
 * Starts and clears games: StartGame brings the music back from the last game's end, resets the
 * score, rows, pool counters and answers, starts a fresh history and sets up the first round,
 * while ClearGame shows the clear screen, plays the record or clear tune and reports the end. The
 * best score is raised only at the next StartGame, so NewRecord stays true on the clear screen
 * until a new game begins.
 */
#include "game/flow.h"

#include <algorithm>

#include "game/effects.h"
#include "game/history.h"
#include "game/paths.h"
#include "media/data_files.h"
#include "game/round.h"
#include "media/music.h"

namespace game {

namespace {

void MusicForNewGame(Game& g, media::Platform& p) {
  // ClearShown still holds the last game's clear; a record it set becomes the best score only
  // here.
  if (g.ClearShown == kSet && NewRecord(g)) {
    g.HighScore = g.Score;
    if (g.MusicWasOn == kSet) {
      g.MusicOn = kSet;
      media::PlayMusic(p, DataFile(g.AppPath, media::kGameTuneFile));  // back from the record tune
      g.MusicTick = AsTick(p.Now());
    }
  } else if (g.MusicWasOn == kSet) {
    g.MusicOn = kSet;
    media::ReplayMusic(p);
    g.MusicTick = AsTick(p.Now());
  }
}

}  // namespace

void StartGame(Game& g, media::Platform& p) {
  MusicForNewGame(g, p);
  g.Score = 0;
  g.SlotX = kFirstSlotX;
  g.RowY = 440;
  std::fill(g.Drawn.begin(), g.Drawn.end(), kClear);
  g.DrawCount = 0;
  g.CycleCount = 0;
  for (std::string& row : g.Answers) row.clear();
  std::fill(g.AnswerIdiom.begin(), g.AnswerIdiom.end(), -1);
  std::fill(g.GoldPos.begin(), g.GoldPos.end(), 0);
  g.WordCount = 0;
  g.GoldBonus = kClear;
  // History starts before NewRound so that RecordRound, which adds only while Playing, keeps the
  // first round.
  StartHistory(g);
  NewRound(g, p);
  g.HazardTick = AsTick(p.Now());
  g.Lives = 10;
  g.TitleShown = kClear;
  g.Dying = kClear;
  g.GameOverShown = kClear;
  g.ClearShown = kClear;
}

void ClearGame(Game& g, media::Platform& p) {
  media::StopMusic(p);
  if (g.MusicOn == kSet) {
    g.MusicWasOn = kSet;
    g.MusicOn = kClear;
  } else {
    g.MusicWasOn = kClear;
  }
  g.ClearShown = kSet;
  g.ClearY = -200;
  g.ClearStep = 5;
  const bool record = NewRecord(g);
  if (record) {
    p.PlayEffect(kFanfare, kCentre);
    g.BlinkTick = AsTick(p.Now());
    g.MusicOn = kSet;
    media::PlayMusic(p, DataFile(g.AppPath, media::kRecordTuneFile));
    g.MusicTick = AsTick(p.Now());
  } else {
    p.PlayEffect(kClearTune, kCentre);
  }
  ReportEnd(g, p, {Ending::GameClear, g.Score, record});
}

bool NewRecord(const Game& g) { return (!g.Ends || g.Ends->keepsBestScore()) && g.Score > g.HighScore; }

void ReportEnd(Game& g, media::Platform& p, const EndReport& report) {
  if (g.Ends) g.Ends->ended(g, p, report);
}

}  // namespace game
