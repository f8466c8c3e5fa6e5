// The frame's texts that tell which key to press (see game/prompts.h).
#pragma once

#include "game/prompts.h"

namespace frame {

using game::Prompt;
using game::Say;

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
// The keys of the page of a word list's messages (the keys that step
// through the lists and open the page are named by lists/choices.cpp).
inline constexpr Prompt kListMessagesKeys{"↑↓・PageUp/Down・ホイール：移動　Ｍ・Esc：戻る",
                                          "十字キー↑↓・{LB}／{RB}：移動　{B}ボタン：戻る"};

}  // namespace frame
