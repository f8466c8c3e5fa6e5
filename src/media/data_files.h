// The files of the game's data folder that the asset generator makes, each
// named here alone: the game, the generator and the build (CMakeLists.txt
// reads the quoted file names of this header) take them from here.
#pragma once

#include <array>

namespace media {

// One picture per sprite, in the order of media::Sprite.
inline constexpr std::array kPictureFiles = {
    "haikei.png", "block.png",  "goldblock.png", "stone.png",  "bakudan.png", "hodai.png",
    "tama.png",   "bakuhatu.png", "bakuhatu2.png", "gameover.png", "gameclear.png", "title0.png",
    "title1.png", "title2.png", "title3.png",    "title4.png", "rogo.png",    "newrecord.png",
};

// The ten sound effects, by the game's effect index.
inline constexpr std::array kEffectFiles = {
    "explod01.wav", "doorchm2.wav", "buzz03.wav",  "bonus4.wav",   "ending1.wav",
    "fanfare5.wav", "motelec7.wav", "wave05.wav",  "explod14.wav", "biglas1.wav",
};

// The game's music, and the tune of a game cleared with a new record: the
// game names the MIDI files, and plays each rendered beside it.
inline constexpr const char* kGameTuneFile = "bgm2.mid";
inline constexpr const char* kRecordTuneFile = "bgm3.mid";
inline constexpr const char* kGameTuneRendered = "bgm2.ogg";
inline constexpr const char* kRecordTuneRendered = "bgm3.ogg";

}  // namespace media
