// The texts that tell which key to press, each beside the same text for a
// keyboard player where it differs, and for a pad player, naming the
// buttons as printed on the pad in use.
#pragma once

#include <string>
#include <string_view>

#include "game/state.h"

namespace frame {

// In `pad`, {A}, {B}, {X}, {Y}, {LB} and {RB} stand for the name printed on
// SDL's button of that name.
struct Prompt {
  const char* keys;
  const char* pad;
  const char* keyboard = nullptr;  // while the keyboard plays; none: `keys`
};

inline constexpr Prompt kResumeAnswers{"はい・・・Ｙキー，いいえ・・・Ｎキー", "はい・・{A}ボタン，いいえ・・{B}ボタン"};
inline constexpr Prompt kHintAnswers{"はい・・Ｙキー,いいえ・・Ｎキー", "はい・{A}ボタン,いいえ・{B}ボタン"};
inline constexpr Prompt kStartLine{"ダブルクリックするとゲームを開始します。", "{A}ボタンを押すとゲームを開始します。",
                                   "Enterキーを押すとゲームを開始します。"};
inline constexpr Prompt kSaveAnswers{"はい・・Ｙキー,いいえ・・Ｎキー,キャンセル・・Ｃキー",
                                     "はい・{A}ボタン,いいえ・{X}ボタン,キャンセル・{B}ボタン"};
inline constexpr Prompt kShiftLine{"Shiftキーを押すとゲームを再開します。", "{A}ボタンを押すとゲームを再開します。"};
// On the end screens, beside the game's own texts: the review's key.
inline constexpr Prompt kReviewLine{"Ｒキー：ふりかえり", "{Y}ボタン：ふりかえり"};
inline constexpr Prompt kReviewKeys{"↑↓・PageUp/Down・ホイール：移動　Tab：ミスだけ／すべて　Ｒ・Esc：戻る",
                                    "十字キー↑↓・{LB}／{RB}：移動　{X}ボタン：ミスだけ／すべて　{B}ボタン：戻る"};
// The word lists on the title: the key that steps through them, the key
// that opens a list's messages, and the keys of that page.
inline constexpr Prompt kChangeListKey{"Ｌキー", "{X}ボタン"};
inline constexpr Prompt kListDetailsKey{"Ｍキー", "{Y}ボタン"};
inline constexpr Prompt kListMessagesKeys{"↑↓・PageUp/Down・ホイール：移動　Ｍ・Esc：戻る",
                                          "十字キー↑↓・{LB}／{RB}：移動　{B}ボタン：戻る"};

// The pad's text with the names printed on its buttons.
std::string PadText(std::string_view text, media::PadFaces faces);

// The prompt for the device the player used last.
std::string Say(const game::Game& g, const Prompt& prompt);

}  // namespace frame
