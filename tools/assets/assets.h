// The asset generator: every picture, sound effect and tune of the game is
// made here, by code, at build time. Each writer puts its files into `dir`
// (the build's data/ folder) and returns false after printing a line on
// standard error when it cannot.
#pragma once

#include <string>

namespace assets {

// The 18 pictures as PNG files (haikei.png ... newrecord.png).
bool WritePictures(const std::string& dir);

// The ten sound effects as WAV files (explod01.wav ... biglas1.wav).
bool WriteSounds(const std::string& dir);

// The two tunes as Standard MIDI Files (bgm2.mid, bgm3.mid), each rendered
// beside it as Ogg Vorbis (bgm2.ogg, bgm3.ogg).
bool WriteMusic(const std::string& dir);

// The program's icon in every size a desktop asks for, with transparent
// corners (yojishot-16.png ... yojishot-256.png).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
bool WriteIcons(const std::string& dir);

}  // namespace assets
