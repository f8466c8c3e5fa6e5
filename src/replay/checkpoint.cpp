#include "replay/checkpoint.h"

#include "game/history.h"
#include "game/idiom_table.h"
#include "replay/format.h"
#include "state/vars.h"

namespace replay {

namespace {

using game::kSet;

const char* Screen(const game::Game& g) {
  if (g.ReviewShown == kSet) return "review";
  if (g.TitleShown == kSet) return "title";
  if (g.SavePrompt == kSet) return "save question";
  if (g.ClearShown == kSet) return "game clear";
  if (g.GameOverShown == kSet) return "game over";
  if (g.Dying == kSet) return "dying";
  if (g.Paused == kSet) return "paused";
  return "playing";
}

template <typename Actors>
int Active(const Actors& actors) {
  int n = 0;
  for (const game::Actor& a : actors) n += a.Active == kSet;
  return n;
}

}  // namespace

std::string StateDigest(const lists::Play& play) {
  nlohmann::ordered_json vars = state::DumpVars(play, {});
  for (const char* folder : {"AppPath", "SaveFolder"}) vars.erase(folder);
  // Nor are the names on the pad's buttons, which come with the replayed
  // events and choose only which words a text uses; the games recorded
  // before the pads were told apart keep their digests.
  vars.erase("PadFaces");
  return Digest(vars.dump());
}

std::string StateWords(const game::Game& g) {
  return "score " + std::to_string(g.Score) + ", solved " + std::to_string(g.WordCount) + ", energy " +
         std::to_string(g.Lives) + ", round " + std::to_string(game::RoundNumber(g)) + ", letters " +
         std::to_string(Active(g.Letters)) + ", stones " + std::to_string(Active(g.Stones) + Active(g.Bombs)) +
         ", cannon " + std::to_string(g.Cannon.X) + ", screen " + Screen(g);
}

Material BuiltInMaterial() {
  std::string all;
  for (const game::IdiomRow& row : game::kIdiomTable) {
    for (const char* text : {row.idiom, row.reading, row.meaning}) {
      all += text;
      all += '\n';
    }
  }
  return {"built-in", Digest(all)};
}

}  // namespace replay
