// What is printed on a game pad's buttons. SDL numbers a pad's buttons by
// where they sit on an Xbox pad (its A is the bottom face button), and the
// game acts on those numbers whatever the pad; only the texts that name a
// button follow the pad in use.
#pragma once

#include <cstdint>

namespace media {

enum class PadFaces : uint8_t {
  Xbox,         // Ａ Ｂ Ｘ Ｙ, ＬＢ ＲＢ: Xbox pads, and every pad of another or unknown make
  PlayStation,  // × ○ □ △, Ｌ１ Ｒ１
  // Ａ Ｂ Ｘ Ｙ, Ｌ Ｒ: SDL reports a Nintendo pad's face buttons by their
  // labels by default (SDL_GAMECONTROLLER_USE_BUTTON_LABELS), so its A is
  // the button printed A, on the right.
  Nintendo,
  // A Nintendo pad with that hint set to 0: SDL's A is the bottom button,
  // printed B, and so on round the face.
  NintendoByPosition,
};

inline constexpr int kPadFacesCount = 4;

}  // namespace media
