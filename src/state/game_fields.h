// Every field of game::Game by the name the dump, `set`, the state probe and
// the recordings' checkpoints know it by, in the dump's order. A field added
// to the game and not here stops the build.
#pragma once

#include "game/state.h"
#include "state/field_list.h"

namespace state {

using game::Game;

inline constexpr std::tuple kGameFields{
    Field{"Cannon", &Game::Cannon},
    Field{"Letters", &Game::Letters},
    Field{"Bullets", &Game::Bullets},
    Field{"Stones", &Game::Stones},
    Field{"Bombs", &Game::Bombs},
    Field{"Fragments", &Game::Fragments},
    Field{"Blasts", &Game::Blasts},
    Field{"TitleLetters", &Game::TitleLetters},
    Field{"Meaning", &Game::Meaning},
    Field{"Idiom", &Game::Idiom},
    Field{"Reading", &Game::Reading},
    Field{"Drawn", &Game::Drawn},
    Field{"Solved", &Game::Solved},
    Field{"Pool", &Game::Pool},
    Field{"DrawCount", &Game::DrawCount},
    Field{"CycleCount", &Game::CycleCount},
    Field{"Candidates", &Game::Candidates},
    Field{"LetterText", &Game::LetterText},
    Field{"Answers", &Game::Answers},
    Field{"AnswerIdiom", &Game::AnswerIdiom},
    Field{"GoldPos", &Game::GoldPos},
    Field{"WordCount", &Game::WordCount},
    Field{"SlotX", &Game::SlotX},
    Field{"RowY", &Game::RowY},
    Field{"Score", &Game::Score},
    Field{"HighScore", &Game::HighScore},
    Field{"LifeMark", &Game::LifeMark},
    Field{"Lives", &Game::Lives},
    Field{"RoundWords", &Game::RoundWords},
    Field{"GoldBonus", &Game::GoldBonus},
    Field{"HintMode", &Game::HintMode},
    Field{"HintText", &Game::HintText},
    Field{"HintIdiom", &Game::HintIdiom},
    Field{"LastReading", &Game::LastReading},
    Field{"TitleShown", &Game::TitleShown},
    Field{"ModeChosen", &Game::ModeChosen},
    Field{"AskHint", &Game::AskHint},
    Field{"Dying", &Game::Dying},
    Field{"GameOverShown", &Game::GameOverShown},
    Field{"ClearShown", &Game::ClearShown},
    Field{"SavePrompt", &Game::SavePrompt},
    Field{"Paused", &Game::Paused},
    Field{"MusicOn", &Game::MusicOn},
    Field{"MusicWasOn", &Game::MusicWasOn},
    Field{"Running", &Game::Running},
    Field{"HazardTick", &Game::HazardTick},
    Field{"BlastTick", &Game::BlastTick},
    Field{"MusicTick", &Game::MusicTick},
    Field{"BlinkTick", &Game::BlinkTick},
    Field{"BlinkOn", &Game::BlinkOn},
    Field{"ClearY", &Game::ClearY},
    Field{"ClearStep", &Game::ClearStep},
    Field{"AppPath", &Game::AppPath},
    Field{"SaveFolder", &Game::SaveFolder},
    Field{"SaveGrid", &Game::SaveGrid},
    Field{"RecordUnreadable", &Game::RecordUnreadable},
    Field{"SaveFailed", &Game::SaveFailed},
    Field{"ClipRect", &Game::ClipRect},
    Field{"ClipX", &Game::ClipX},
    Field{"ClipY", &Game::ClipY},
    Field{"History", &Game::History},
    Field{"ReviewShown", &Game::ReviewShown},
    Field{"ReviewScroll", &Game::ReviewScroll},
    Field{"ReviewPageOrigin", &Game::ReviewPageOrigin},
    Field{"ReviewMissedOnly", &Game::ReviewMissedOnly},
    Field{"Held", &Game::Held},
    Field{"LastDevice", &Game::LastDevice},
    Field{"PadFaces", &Game::PadFaces},
    Field{"PadsConnected", &Game::PadsConnected},
};

// Who hears of a game's end: the play layer's, not the game's state.
inline constexpr std::tuple kGameFieldsNotShown{
    Field{"Ends", &Game::Ends},
    // One pass or two follows from the choice in play, which the offer shows.
    Field{"Passes", &Game::Passes},
};

static_assert(NamesEveryField<Game>(std::tuple_cat(kGameFields, kGameFieldsNotShown)),
              "every field of game::Game must be named once in state::kGameFields or kGameFieldsNotShown");

}  // namespace state
