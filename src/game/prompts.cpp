/*
 * Turns a prompt into the text for the device used last: a pad gets its marks replaced with the
 * button names of its face layout, the keyboard gets its own text where one is given, and any
 * other device gets the keys text.
 */
#include "game/prompts.h"

namespace game {

namespace {

struct ButtonName {
  std::string_view mark;
  const char* names[media::kPadFacesCount];  // by media::PadFaces
};

// Xbox, PlayStation, Nintendo, Nintendo reported by position.
constexpr ButtonName kButtonNames[] = {
    {"{A}", {"Ａ", "×", "Ａ", "Ｂ"}},       {"{B}", {"Ｂ", "○", "Ｂ", "Ａ"}},
    {"{X}", {"Ｘ", "□", "Ｘ", "Ｙ"}},       {"{Y}", {"Ｙ", "△", "Ｙ", "Ｘ"}},
    {"{LB}", {"ＬＢ", "Ｌ１", "Ｌ", "Ｌ"}}, {"{RB}", {"ＲＢ", "Ｒ１", "Ｒ", "Ｒ"}},
};

const char* NameOn(const ButtonName& button, media::PadFaces faces) {
  const int index = static_cast<int>(faces);
  // An index past the table falls back to the first column.
  return button.names[index < media::kPadFacesCount ? index : 0];
}

}  // namespace

std::string PadText(std::string_view text, media::PadFaces faces) {
  std::string out;
  while (!text.empty()) {
    const ButtonName* found = nullptr;
    for (const ButtonName& button : kButtonNames)
      if (text.starts_with(button.mark)) found = &button;
    if (found) {
      out += NameOn(*found, faces);
      text.remove_prefix(found->mark.size());
    } else {
      // Anything that is not a mark is copied one byte at a time, which keeps UTF-8 intact as
      // every mark is ASCII.
      out += text.front();
      text.remove_prefix(1);
    }
  }
  return out;
}

std::string Say(const Game& g, const Prompt& prompt) {
  if (g.LastDevice == Device::Pad) return PadText(prompt.pad, g.PadFaces);
  if (g.LastDevice == Device::Keyboard && prompt.keyboard) return prompt.keyboard;
  return prompt.keys;
}

}  // namespace game
