#include "game/bullets.h"

#include "game/blit.h"
#include "game/effects.h"

namespace game {

namespace {

constexpr int16_t kBulletSpeed = 20;

// The bullet's 10x10 square touches the target's box of the given height.
bool Touches(int16_t xb, int16_t yb, const Actor& target, int height) {
  return xb >= target.X - 10 && xb <= target.X + 50 && yb >= target.Y - 10 && yb <= target.Y + height;
}

// Integer division rounded towards minus infinity: -170 / 20 gives -9.
int16_t FloorDiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int16_t>(q);
}

void CatchLetter(Game& g, media::Platform& p, Actor& bullet, Actor& letter) {
  p.PlayEffect(kLaser, PanAt(bullet.X));
  bullet.Active = kClear;
  letter.DX = FloorDiv(g.SlotX - letter.X, 20);
  letter.DY = FloorDiv(g.RowY - letter.Y, 20);
  letter.Caught = kSet;
}

void StartBlast(Game& g, media::Platform& p, int i, const Actor& hazard) {
  g.Blasts[i].Active = kSet;
  g.Blasts[i].X = hazard.X;
  g.Blasts[i].Y = hazard.Y;
  g.BlastTick[i] = AsTick(p.Now());
}

// The bullet destroys a stone or bomb: its explosion, a blast mark in the
// hazard's slot, and the award.
void DestroyHazard(Game& g, media::Platform& p, Actor& bullet, int i, Actor& hazard, int32_t points) {
  p.PlayEffect(kExplosion, PanAt(bullet.X));
  bullet.Active = kClear;
  hazard.Active = kClear;
  StartBlast(g, p, i, hazard);
  g.Score += points;
  EnergyRule(g);
}

void HitTargets(Game& g, media::Platform& p, Actor& bullet) {
  const int16_t xb = bullet.X, yb = bullet.Y;
  for (int i = 0; i < kHazardCount; ++i) {
    Actor& letter = g.Letters[i];
    if (letter.Active == kSet && letter.Caught == kClear && Touches(xb, yb, letter, 30))
      CatchLetter(g, p, bullet, letter);
    if (g.Stones[i].Active == kSet && Touches(xb, yb, g.Stones[i], 30)) DestroyHazard(g, p, bullet, i, g.Stones[i], 10);
    if (g.Bombs[i].Active == kSet && Touches(xb, yb, g.Bombs[i], 50)) {
      p.StopEffect(kBombWhine);  // the falling whine ends before the explosion
      DestroyHazard(g, p, bullet, i, g.Bombs[i], 50);
    }
  }
}

}  // namespace

void EnergyRule(Game& g) {
  if (g.Score >= g.LifeMark + 1000) {
    if (g.Lives < kMaxLives) ++g.Lives;
    g.LifeMark = g.Score;
  }
}

void UpdateBullets(Game& g, media::Platform& p) {
  for (Actor& bullet : g.Bullets) {
    if (bullet.Active != kSet) continue;
    BltSprite(p, bullet.X, bullet.Y, media::Sprite::Tama, media::kWaitKeyed);
    bullet.DY = kBulletSpeed;
    bullet.Y = static_cast<int16_t>(bullet.Y - bullet.DY);
    if (bullet.Y < 0) bullet.Active = kClear;
    // A hit does not end the scan: one bullet takes everything it touches.
    HitTargets(g, p, bullet);
  }
}

}  // namespace game
