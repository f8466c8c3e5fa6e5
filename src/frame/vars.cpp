/*
 * Reads and writes the game's variables by name, as a script does. ForEachVar is the single table
 * of names and fields. DumpVars walks that table and turns each selected variable into ordered
 * JSON through the ToJson overloads. SetVar parses a name such as Letters(3).X into a Path and
 * lets the matching SetIn overloads use up its indices and field one step at a time. Errors come
 * back as text, and an empty result means the value was stored; the history, held controls, device
 * and list offer refuse any write.
 */
#include "frame/vars.h"

#include <charconv>
#include <limits>
#include <type_traits>
#include <utility>

#include "lists/choices.h"

namespace frame {

namespace {

using nlohmann::ordered_json;

// Calls f(name, variable) for every variable of the game, in its own order.
template <typename G, typename L, typename F>
void ForEachVar(G& g, L& loop, F&& f) {
  // DumpVars passes a const game here and SetVar a mutable one, so an entry added here is both
  // dumped and settable once matching ToJson and SetIn overloads exist.
  f("Cannon", g.Cannon);
  f("Letters", g.Letters);
  f("Bullets", g.Bullets);
  f("Stones", g.Stones);
  f("Bombs", g.Bombs);
  f("Fragments", g.Fragments);
  f("Blasts", g.Blasts);
  f("TitleLetters", g.TitleLetters);
  f("Meaning", g.Meaning);
  f("Idiom", g.Idiom);
  f("Reading", g.Reading);
  f("Drawn", g.Drawn);
  f("Solved", g.Solved);
  f("Pool", g.Pool);
  f("DrawCount", g.DrawCount);
  f("CycleCount", g.CycleCount);
  f("Candidates", g.Candidates);
  f("LetterText", g.LetterText);
  f("Answers", g.Answers);
  f("AnswerIdiom", g.AnswerIdiom);
  f("GoldPos", g.GoldPos);
  f("WordCount", g.WordCount);
  f("SlotX", g.SlotX);
  f("RowY", g.RowY);
  f("Score", g.Score);
  f("HighScore", g.HighScore);
  f("LifeMark", g.LifeMark);
  f("Lives", g.Lives);
  f("RoundWords", g.RoundWords);
  f("GoldBonus", g.GoldBonus);
  f("HintMode", g.HintMode);
  f("HintText", g.HintText);
  f("HintIdiom", g.HintIdiom);
  f("LastReading", g.LastReading);
  f("TitleShown", g.TitleShown);
  f("ModeChosen", g.ModeChosen);
  f("AskHint", g.AskHint);
  f("Dying", g.Dying);
  f("GameOverShown", g.GameOverShown);
  f("ClearShown", g.ClearShown);
  f("SavePrompt", g.SavePrompt);
  f("Paused", g.Paused);
  f("MusicOn", g.MusicOn);
  f("MusicWasOn", g.MusicWasOn);
  f("Running", g.Running);
  f("HazardTick", g.HazardTick);
  f("BlastTick", g.BlastTick);
  f("MusicTick", g.MusicTick);
  f("BlinkTick", g.BlinkTick);
  f("BlinkOn", g.BlinkOn);
  f("ClearY", g.ClearY);
  f("ClearStep", g.ClearStep);
  f("AppPath", g.AppPath);
  f("SaveGrid", g.SaveGrid);
  f("ClipRect", g.ClipRect);
  f("ClipX", g.ClipX);
  f("ClipY", g.ClipY);
  f("History", g.History);
  f("ReviewShown", g.ReviewShown);
  // ReviewScroll appears as two names, one per member, so each member is dumped and set on its
  // own.
  f("ReviewScroll", g.ReviewScroll.first);
  f("ReviewPageOrigin", g.ReviewScroll.origin);
  f("ReviewMissedOnly", g.ReviewMissedOnly);
  f("Held", g.Held);
  f("LastDevice", g.LastDevice);
  f("PadsConnected", g.PadsConnected);
  f("ListOffer", g.Offer);
  // FrameStart lives in the loop rather than the game, which is why the loop is passed in beside
  // it.
  f("FrameStart", loop.FrameStart);
}

ordered_json ToJson(int16_t v) { return v; }
ordered_json ToJson(int32_t v) { return v; }
ordered_json ToJson(uint32_t v) { return v; }
ordered_json ToJson(const std::string& v) { return v; }
ordered_json ToJson(const media::Rect& r) { return ordered_json::array({r.left, r.top, r.right, r.bottom}); }
ordered_json ToJson(const game::Actor& a) {
  return {{"X", a.X}, {"Y", a.Y}, {"DX", a.DX}, {"DY", a.DY}, {"Active", a.Active}, {"Caught", a.Caught}};
}
ordered_json ToJson(const game::DrawHistory& h) {
  // The name is picked by the state's integer value, so this array must follow the enumerators'
  // order.
  static constexpr const char* kStates[] = {"none", "playing", "recorded"};
  ordered_json draws = ordered_json::array();
  for (const game::DrawnIdiom& d : h.draws)
    draws.push_back({{"idiom", d.idiom},
                     {"round", d.round},
                     {"answered", d.answered},
                     {"acrossGames", {{"drawn", d.acrossGames.drawn}, {"answered", d.acrossGames.answered}}}});
  return {{"state", kStates[static_cast<int>(h.state)]}, {"draws", draws}};
}
ordered_json ToJson(const game::HeldControls& h) {
  return {{"keyLeft", h.keyLeft}, {"keyRight", h.keyRight}, {"padLeft", h.padLeft},
          {"padRight", h.padRight}, {"stickX", h.stickX},     {"frames", h.frames}};
}
ordered_json ToJson(game::Device d) {
  static constexpr const char* kNames[] = {"mouse", "keyboard", "pad"};
  return kNames[static_cast<int>(d)];
}
ordered_json ToJson(const lists::Offer& offer) {
  static constexpr const char* kKinds[] = {"builtin", "list", "practice"};
  ordered_json choices = ordered_json::array();
  for (const lists::Choice& c : offer.choices)
    choices.push_back({{"title", c.list.title},
                       {"kind", kKinds[static_cast<int>(c.kind)]},
                       {"file", c.list.file},
                       {"words", c.pool.size()},
                       {"refusal", c.list.refusal},
                       {"skipped", c.list.messages.size()},
                       {"best", c.best},
                       {"saved", c.saved.has_value()},
                       {"savedNote", c.savedNote}});
  return {{"chosen", offer.chosen},
          {"messagesShown", offer.messagesShown},
          {"messagesScroll", offer.messagesScroll.first},
          {"messagesPageOrigin", offer.messagesScroll.origin},
          {"choices", choices}};
}
// These are declared before ItemsJson because ADL does not find this file's overloads for nested
// containers such as an array of arrays; without them the inner call would not compile.
template <typename T, size_t N>
ordered_json ToJson(const std::array<T, N>& items);
template <typename T>
ordered_json ToJson(const std::vector<T>& items);
template <typename Items>
ordered_json ItemsJson(const Items& items) {
  ordered_json out = ordered_json::array();
  // Each element goes through the same ToJson overloads, so an Actor in Letters looks the same as
  // a lone Actor.
  for (const auto& item : items) out.push_back(ToJson(item));
  return out;
}
template <typename T, size_t N>
ordered_json ToJson(const std::array<T, N>& items) {
  return ItemsJson(items);
}
template <typename T>
ordered_json ToJson(const std::vector<T>& items) {
  return ItemsJson(items);
}

// A name as written in a script: base, up to two indices, and a field.
struct Path {
  // In Letters(3).X the base is Letters, the indices hold 3 and the field is X.
  std::string base;
  std::vector<int64_t> indices;
  std::string field;
};

// 64 bits on every system: Windows's long holds no uint32_t.
bool ParseNumber(std::string_view text, int64_t& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars refuses a leading space or '+', which is why spaces are trimmed first; the whole
  // text must be used, so "12x" and the empty text both fail, and so does a number outside
  // int64_t.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParsePath(const std::string& name, Path& path) {
  const size_t open = name.find('(');
  // For "Letters(3).X", open is 7 and the dot is found at 10, so the base is "Letters".
  const size_t dot = name.find('.', open == std::string::npos ? 0 : open);
  path.base = name.substr(0, std::min(open, dot));
  if (open != std::string::npos) {
    const size_t close = name.find(')', open);
    // A dot before the closing bracket, as in "X(1.2)", is refused.
    if (close == std::string::npos || (dot != std::string::npos && dot < close)) return false;
    std::string_view inside(name.data() + open + 1, close - open - 1);
    // The text inside the brackets is split on commas, and every piece must be a whole number:
    // "(1, 2)" gives 1 and 2, while "()" and "(1,)" fail.
    while (true) {
      const size_t comma = inside.find(',');
      int64_t index;
      if (!ParseNumber(inside.substr(0, comma), index)) return false;
      path.indices.push_back(index);
      if (comma == std::string_view::npos) break;
      inside.remove_prefix(comma + 1);
    }
    // Only a dot may follow the closing bracket, so "Letters(3)X" is refused.
    if (close + 1 != name.size() && name[close + 1] != '.') return false;
  }
  if (dot != std::string::npos) path.field = name.substr(dot + 1);
  // A name starting with '(' or '.' has an empty base and is refused.
  return !path.base.empty();
}

struct Setter {
  // value refers to SetVar's argument, so a Setter lives only inside that call.
  const std::string& value;
  std::string error;

  template <typename T>
  void Integer(T& target) {
    int64_t v;
    // in_range rejects values the target cannot hold: "70000" for an int16_t, or "-1" for a
    // uint32_t.
    if (!ParseNumber(value, v) || !std::in_range<T>(v)) {
      error = "bad value \"" + value + "\"";
      return;
    }
    target = static_cast<T>(v);
  }
};

std::string SetIn(int16_t& v, Path& path, Setter& s) {
  // When the scalar overloads are reached, the path must be used up; a leftover index or field
  // means the name reaches deeper than the variable does.
  if (!path.indices.empty() || !path.field.empty()) return "not an array or record";
  s.Integer(v);
  return s.error;
}
std::string SetIn(int32_t& v, Path& path, Setter& s) {
  if (!path.indices.empty() || !path.field.empty()) return "not an array or record";
  s.Integer(v);
  return s.error;
}
std::string SetIn(uint32_t& v, Path& path, Setter& s) {
  if (!path.indices.empty() || !path.field.empty()) return "not an array or record";
  s.Integer(v);
  return s.error;
}
std::string SetIn(std::string& v, Path& path, Setter& s) {
  if (!path.indices.empty() || !path.field.empty()) return "not an array or record";
  // A string takes the text as given, spaces included, with no parsing.
  v = s.value;
  return {};
}
std::string SetIn(media::Rect& r, Path& path, Setter& s) {
  if (!path.indices.empty()) return "not an array";
  int32_t* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
  const char* names[] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i)
    if (path.field == names[i]) {
      // The field is cleared before the call, so the scalar overload sees a path that is used up.
      path.field.clear();
      return SetIn(*fields[i], path, s);
    }
  return "ClipRect has the fields left, top, right and bottom";
}
std::string SetIn(game::Actor& a, Path& path, Setter& s) {
  if (!path.indices.empty()) return "not an array";
  int16_t* fields[] = {&a.X, &a.Y, &a.DX, &a.DY, &a.Active, &a.Caught};
  const char* names[] = {"X", "Y", "DX", "DY", "Active", "Caught"};
  for (int i = 0; i < 6; ++i)
    if (path.field == names[i]) {
      path.field.clear();
      return SetIn(*fields[i], path, s);
    }
  return "an Actor has the fields X, Y, DX, DY, Active and Caught";
}
// These variables refuse every write, whatever the path says.
std::string SetIn(game::DrawHistory&, Path&, Setter&) { return "the history is kept by the game alone"; }
std::string SetIn(game::HeldControls&, Path&, Setter&) { return "what is held comes from the keys and pads alone"; }
std::string SetIn(game::Device&, Path&, Setter&) { return "the device comes from the input alone"; }
std::string SetIn(lists::Offer&, Path&, Setter&) { return "a list is chosen on the title with the L key"; }
// These declarations let SetItem recurse into nested containers, which ADL would not find.
template <typename T, size_t N>
std::string SetIn(std::array<T, N>& items, Path& path, Setter& s);
template <typename T>
std::string SetIn(std::vector<T>& items, Path& path, Setter& s);
template <typename Items>
std::string SetItem(Items& items, Path& path, Setter& s) {
  // The first index is taken off the path and the rest is handed on. For Letters(3).X, 3 is
  // checked against the size, dropped, and the Actor is passed on with field X. An empty vector
  // reports the range 0..-1.
  if (path.indices.empty()) return "needs an index";
  const int64_t i = path.indices.front();
  const int64_t n = static_cast<int64_t>(items.size());
  if (i < 0 || i >= n) return "index " + std::to_string(i) + " is out of 0.." + std::to_string(n - 1);
  path.indices.erase(path.indices.begin());
  return SetIn(items[i], path, s);
}
template <typename T, size_t N>
std::string SetIn(std::array<T, N>& items, Path& path, Setter& s) {
  return SetItem(items, path, s);
}
template <typename T>
std::string SetIn(std::vector<T>& items, Path& path, Setter& s) {
  return SetItem(items, path, s);
}

}  // namespace

// An empty names list dumps everything. Otherwise only the listed names are dumped, in table order
// rather than the order asked, and unknown names are simply absent.
ordered_json DumpVars(const game::Game& g, const frame::Loop& loop, const std::vector<std::string>& names) {
  ordered_json out = ordered_json::object();
  ForEachVar(g, loop, [&](const char* name, const auto& var) {
    if (names.empty() || std::find(names.begin(), names.end(), name) != names.end()) out[name] = ToJson(var);
  });
  // What the title says will be played, by the title the player sees.
  const lists::Choice* chosen = lists::Chosen(g);
  // With no list chosen, the built-in title stands.
  const std::string title = chosen ? chosen->list.title : lists::kBuiltInTitle;
  if (names.empty() || std::find(names.begin(), names.end(), "ListTitle") != names.end()) out["ListTitle"] = title;
  return out;
}

std::string SetVar(game::Game& g, frame::Loop& loop, const std::string& name, const std::string& value) {
  Path path;
  if (!ParsePath(name, path)) return "cannot read the name \"" + name + "\"";
  // This message stays only when no base matches; a match replaces it with SetIn's result, which
  // is empty on success.
  std::string error = "no variable \"" + path.base + "\"";
  Setter setter{value, {}};
  // Every entry is visited even after a match. The names are distinct, so at most one SetIn runs.
  ForEachVar(g, loop, [&](const char* base, auto& var) {
    if (path.base == base) error = SetIn(var, path, setter);
  });
  return error;
}

}  // namespace frame
