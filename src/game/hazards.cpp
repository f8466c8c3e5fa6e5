/*
 * Drops stones and bombs from the scrolling letters on a timer that speeds up with the score,
 * moves them, and hits the cannon with them: a stone costs one life and throws one piece of
 * debris, a bomb takes every life at once. Losing the cannon stops the music, remembering whether
 * it played, clears every hazard and sets Dying; the game ends only when debris leaves the screen.
 * Stones and bombs share their index with the letter that drops them, and a letter drops nothing
 * while its stone or bomb is still falling.
 */
#include "game/hazards.h"

#include "game/blit.h"
#include "game/effects.h"
#include "game/flow.h"
#include "game/idioms.h"
#include "media/music.h"

namespace game {

namespace {

constexpr uint32_t kBlastLife = 1000;

// Whether the hazard about to drop is a bomb: never below 5000 points (10000
// without hints), one time in 40 from there, one in 20 from 7500 (15000).
bool DrawBomb(const Game& g, media::Platform& p) {
  const int32_t t = g.HintMode;
  int k = 0;
  if (g.Score >= 5000 * t && g.Score < 7500 * t)
    k = RandomBelow(p, 40);
  else if (g.Score >= 7500 * t)
    k = RandomBelow(p, 20);
  // k stays 0 where no draw is made, so below the first threshold no bomb falls; only the value 1
  // of the draw counts, one in 40 or one in 20.
  return k == 1;
}

void DropBomb(Game& g, media::Platform& p, int m) {
  Actor& bomb = g.Bombs[m];
  bomb.Active = kSet;
  bomb.X = g.Cannon.X;  // aimed at where the cannon is now
  bomb.Y = static_cast<int16_t>(g.Letters[m].Y + 30);
  p.PlayEffect(kBombWhine, PanAt(bomb.X));
  bomb.DY = g.Score < 7500 * g.HintMode ? 10 : 13;
}

void DropStone(Game& g, int m) {
  Actor& stone = g.Stones[m];
  stone.Active = kSet;
  stone.X = g.Letters[m].X;
  stone.Y = static_cast<int16_t>(g.Letters[m].Y + 30);
  stone.DY = 10;
}

// The hazard touches the cannon's box shrunk by 5 pixels on every side.
bool HitsCannon(const Actor& hazard, const Actor& cannon, int height) {
  const int xc = cannon.X, yc = cannon.Y;
  // With a stone's height of 30 the hazard's y must be at least the cannon's y minus 25; a bomb's
  // 50 gives minus 45.
  return hazard.X >= xc - 45 && hazard.X <= xc + 45 && hazard.Y >= yc - (height - 5) && hazard.Y <= yc + 105;
}

// Draws a falling hazard, moves it unless paused, and lets it leave below.
void Fall(media::Platform& p, Actor& hazard, media::Sprite sprite, bool paused) {
  BltSprite(p, hazard.X, hazard.Y, sprite, media::kWaitKeyed);
  if (!paused) hazard.Y = static_cast<int16_t>(hazard.Y + hazard.DY);
  if (hazard.Y > 480) hazard.Active = kClear;
}

void StopMusicForDeath(Game& g, media::Platform& p) {
  media::StopMusic(p);
  g.MusicWasOn = ToFlag(g.MusicOn == kSet);
  g.MusicOn = kClear;
}

void ClearHazards(Game& g) {
  for (Actor& stone : g.Stones) stone.Active = kClear;
  for (Actor& bomb : g.Bombs) bomb.Active = kClear;
}

void BombHitsCannon(Game& g, media::Platform& p, Actor& bomb) {
  StopMusicForDeath(g, p);
  p.PlayEffect(kCannonBlast, PanAt(g.Cannon.X));
  bomb.Active = kClear;
  SpawnDebris(g);
  // A bomb takes every life at once, unlike a stone's one.
  g.Lives = 0;
  ClearHazards(g);
  g.Cannon.Active = kClear;
  g.Dying = kSet;
}

bool CanBeHit(const Game& g) { return g.Paused == kClear && g.Cannon.Active == kSet; }

}  // namespace

uint32_t HazardInterval(int32_t score) {
  if (score < 500) return 0;
  if (score <= 3000) return 750;
  if (score <= 6000) return 500;
  if (score <= 10000) return 300;
  return 250;
}

void SpawnHazard(Game& g, media::Platform& p) {
  const uint32_t interval = HazardInterval(g.Score);
  // A spawn needs strictly more than the interval since the last attempt; at 500 points that is
  // over 750 ms.
  if (interval == 0 || g.Paused != kClear || Elapsed(p.Now(), g.HazardTick) <= interval) return;
  const int m = RandomBelow(p, kHazardCount);
  const bool bomb = DrawBomb(g, p);
  const Actor& letter = g.Letters[m];
  const bool onScreen = letter.X > 0 && letter.X < 590;
  if (onScreen && letter.Caught == kClear && g.Stones[m].Active == kClear && g.Bombs[m].Active == kClear) {
    if (bomb)
      DropBomb(g, p, m);
    else
      DropStone(g, m);
  }
  // The timer restarts even when nothing was dropped, so an off-screen or busy letter costs a
  // whole interval.
  g.HazardTick = AsTick(p.Now());
}

void UpdateHazards(Game& g, media::Platform& p) {
  const bool paused = g.Paused != kClear;
  for (Actor& stone : g.Stones) {
    if (stone.Active != kSet) continue;
    Fall(p, stone, media::Sprite::Stone, paused);
    if (CanBeHit(g) && HitsCannon(stone, g.Cannon, 30)) {
      p.PlayEffect(kExplosion, PanAt(g.Cannon.X));
      stone.Active = kClear;
      SpawnDebris(g);
      // Only the hit that brings Lives to 0 destroys the cannon; that clears every hazard, and
      // CanBeHit fails for the rest of the frame as the cannon is inactive.
      if (--g.Lives == 0) DestroyCannon(g, p);
    }
  }
  for (Actor& bomb : g.Bombs) {
    if (bomb.Active != kSet) continue;
    Fall(p, bomb, media::Sprite::Bakudan, paused);
    if (CanBeHit(g) && HitsCannon(bomb, g.Cannon, 50)) BombHitsCannon(g, p, bomb);
  }
}

void SpawnDebris(Game& g) {
  for (Actor& piece : g.Fragments) {
    // Only the first free piece is used; with none free the hit throws no debris.
    if (piece.Active != kClear) continue;
    piece.Active = kSet;
    piece.X = g.Cannon.X;
    piece.Y = g.Cannon.Y;
    piece.DY = -5;
    piece.DX = piece.X < 320 ? 5 : -5;  // up and towards the middle
    return;
  }
}

void DestroyCannon(Game& g, media::Platform& p) {
  StopMusicForDeath(g, p);
  p.PlayEffect(kCannonBlast, PanAt(g.Cannon.X));
  ClearHazards(g);
  g.Dying = kSet;
  g.Cannon.Active = kClear;
}

void UpdateFragments(Game& g, media::Platform& p) {
  for (Actor& piece : g.Fragments) {
    if (piece.Active != kSet) continue;
    BltSprite(p, piece.X, piece.Y, media::Sprite::Bakuhatu, media::kWaitKeyed);
    piece.X = static_cast<int16_t>(piece.X + piece.DX);
    piece.Y = static_cast<int16_t>(piece.Y + piece.DY);
    if (piece.X < 0 || piece.X > 640 || piece.Y < 0 || piece.Y > 480) {
      piece.Active = kClear;
      // A piece leaving while Dying is set ends the game: GoldBonus is dropped and the end is
      // reported with no record.
      if (g.Dying == kSet) {
        p.PlayEffect(kGameOverTune, kCentre);
        g.GameOverShown = kSet;
        g.GoldBonus = kClear;
        ReportEnd(g, p, {Ending::GameOver, g.Score, false});
      }
    }
  }
}

void DrawBlasts(Game& g, media::Platform& p) {
  for (int i = 0; i < kHazardCount; ++i) {
    Actor& blast = g.Blasts[i];
    if (blast.Active != kSet) continue;
    BltSprite(p, blast.X, blast.Y, media::Sprite::Bakuhatu2, media::kWaitKeyed);
    // A mark vanishes once more than kBlastLife ms have passed since its BlastTick entry.
    if (Elapsed(p.Now(), g.BlastTick[i]) > kBlastLife) blast.Active = kClear;
  }
}

}  // namespace game
