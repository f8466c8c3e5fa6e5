// The frame's texts that tell which key to press, each beside the same text
// naming the pad's buttons, which shows while the player plays with a pad.
#pragma once

#include "game/prompts.h"

namespace frame {

using game::Prompt;
using game::Say;

inline constexpr Prompt kResumeAnswers{"はい・・・Ｙキー，いいえ・・・Ｎキー", "はい・・Ａボタン，いいえ・・Ｂボタン"};
inline constexpr Prompt kHintAnswers{"はい・・Ｙキー,いいえ・・Ｎキー", "はい・Ａボタン,いいえ・Ｂボタン"};
inline constexpr Prompt kStartLine{"ダブルクリックするとゲームを開始します。", "Ａボタンを押すとゲームを開始します。"};
inline constexpr Prompt kSaveAnswers{"はい・・Ｙキー,いいえ・・Ｎキー,キャンセル・・Ｃキー",
                                     "はい・Ａボタン,いいえ・Ｘボタン,キャンセル・Ｂボタン"};
inline constexpr Prompt kShiftLine{"Shiftキーを押すとゲームを再開します。", "Ａボタンを押すとゲームを再開します。"};
inline constexpr Prompt kReviewKeys{"↑↓・PageUp/Down・ホイール：移動　Tab：ミスだけ／すべて　R・Esc：戻る",
                                    "十字キー↑↓・ＬＢ/ＲＢ：移動　Ｘボタン：ミスだけ／すべて　Ｂボタン：戻る"};
// The keys of the page of a word list's messages (the keys that step
// through the lists and open the page are named by lists/choices.cpp).
inline constexpr Prompt kListMessagesKeys{"↑↓・PageUp/Down・ホイール：移動　M・Esc：戻る",
                                          "十字キー↑↓・ＬＢ/ＲＢ：移動　Ｂボタン：戻る"};

}  // namespace frame
