/*
 * Brings the program up and paces its main loop. StartUp opens the display and sound, loads the
 * effects, the save grid, the study records and the idioms, starts the music and sets the title
 * pictures in place. RunGame then calls LoopPass until Running is cleared or the platform reports
 * an end. Each pass waits out the frame pace while dispatching input, checks the music about once
 * a second, then draws one frame. An exception thrown inside start-up or the loop is caught once,
 * in RunGame, and goes to media::ErrorPath.
 */
#include "frame/run_game.h"

#include <array>

#include "frame/play_frame.h"
#include "game/effects.h"
#include "game/idioms.h"
#include "game/paths.h"
#include "media/data_files.h"
#include "input/dispatch.h"
#include "lists/choices.h"
#include "media/draw.h"
#include "media/music.h"
#include "media/program_end.h"
#include "save/save_grid.h"
#include "save/study.h"

namespace frame {

namespace {

struct TitleStart {
  int16_t y;
  int16_t dy;
};

// Even pictures come down from above the screen, odd ones rise from below.
constexpr TitleStart kTitleStart[game::kTitleCount] = {{-280, 4}, {480, -4}, {-280, 4}, {480, -4}, {-280, 4}};

void PlaceTitleLetters(game::Game& g) {
  for (int i : {0, 2, 4, 1, 3}) {
    g.TitleLetters[i].Y = kTitleStart[i].y;
    g.TitleLetters[i].DY = kTitleStart[i].dy;
  }
  // The five pictures stand edge to edge from x 100.
  g.TitleLetters[0].X = 100;
  for (int i = 1; i < game::kTitleCount; ++i)
    g.TitleLetters[i].X = g.TitleLetters[i - 1].X + media::Info(media::TitleSprite(i - 1)).width;
}

void LoadEffects(const game::Game& g, media::Platform& p) {
  std::array<std::string, game::kEffectCount> files;
  for (int i = 0; i < game::kEffectCount; ++i) files[i] = game::DataFile(g.AppPath, media::kEffectFiles[i]);
  p.LoadEffects(files);
}

}  // namespace

void StartUp(lists::Play& play, media::Platform& p, Loop& loop) {
  game::Game& g = play.game;
  p.OpenDisplay();
  p.OpenSound();
  p.MakeSprites();
  p.LoadFonts();
  media::SetFontTransparency(p, true);
  g.AppPath = game::MakeAppPath(p.GameFolder());
  g.SaveFolder = game::MakeAppPath(p.SaveFolder());
  LoadEffects(g, p);
  save::ReadSaveGrid(g, p);
  save::RecoverStudy(g, p, play.spacedReview);
  g.MusicOn = game::kSet;
  media::PlayMusic(p, game::DataFile(g.AppPath, media::kGameTuneFile));
  g.MusicTick = game::AsTick(p.Now());
  g.Running = game::kSet;
  loop.FrameStart = p.Now();
  game::LoadIdioms(g);
  lists::OfferChoices(play, p);
  g.TitleShown = game::kSet;
  PlaceTitleLetters(g);
}

void LoopPass(lists::Play& play, media::Platform& p, Loop& loop) {
  game::Game& g = play.game;
  media::InputEvent event;
  // The clock is 32-bit and may wrap, so the wait compares a signed difference: with Now at
  // 0xFFFFFFF8 and a deadline of 8, the difference is -16 and the wait goes on.
  const uint32_t deadline = loop.FrameStart + kFramePace;
  // Events are handled while waiting; the test comes first, so a late frame
  // dispatches nothing here.
  while (static_cast<int32_t>(p.Now() - deadline) < 0) {
    if (p.WaitEvent(event, deadline)) input::DispatchEvent(play, p, event);
    // Returning here skips the music check and the frame, and leaves FrameStart unchanged.
    if (p.Ended()) return;
  }
  // The next frame is timed from when this wait really ended, not from the deadline, so a late
  // frame pushes later deadlines back instead of hurrying to catch up.
  loop.FrameStart = p.Now();
  if (g.MusicOn == game::kSet && game::Elapsed(p.Now(), g.MusicTick) > kMusicCheckInterval) {
    media::KeepMusicLooping(p);
    g.MusicTick = game::AsTick(p.Now());
  }
  PlayFrame(play, p);
}

int RunGame(lists::Play& play, media::Platform& p) {
  Loop loop;
  try {
    StartUp(play, p, loop);
    while (play.game.Running == game::kSet && !p.Ended()) LoopPass(play, p, loop);
  } catch (const std::exception& e) {
    media::ErrorPath(p, e.what());
  }
  // A loop that stops while the platform has not ended, for example with Running cleared, also
  // takes the error path; the exit status is read in every case.
  if (!p.Ended()) media::ErrorPath(p, "the main loop ended");
  return p.ExitStatus();
}

}  // namespace frame
