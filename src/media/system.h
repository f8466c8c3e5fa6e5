// What the game asks of the operating system beyond the disk: its own
// arguments and place, the user's folders, a scratch folder, and paths in
// the system's own form. Texts are UTF-8 on every system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "media/date.h"

namespace media {

// A UTF-8 path as the system's path type, and back.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// The program's arguments after its name, in UTF-8. Windows hands main()
// its arguments in the local code page, which cannot hold every name; the
// program's wide command line can.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The folder that holds the running program, ending in '/'; empty when the
// system does not tell. The web page puts the game's data beside this one,
// where an installed game's would be: kWebProgramFolder/../share/yojishot/.
inline constexpr const char* kWebProgramFolder = "/yojishot/bin/";
std::string RunningProgramFolder();

// The user's home folder: $HOME, else the password database's; empty
// where the system has no such thing (Windows).
std::string HomeFolder();

// Windows's roaming application data folder (%APPDATA%); empty elsewhere.
std::string ApplicationDataFolder();

// An environment variable in UTF-8; empty when unset.
std::string EnvironmentVariable(const char* name);

// A new folder of the program's own under the system's temporary folder;
// empty with the cause in `error` when it cannot be made.
std::string MakeTemporaryFolder(const std::string& prefix, std::string& error);

// The day on the local clock, as the player's calendar shows it.
Date LocalDate();

// Whether the machine has a graphics card to draw the window with. Without
// one (a virtual X server) an emulated renderer costs more than scaling the
// frame in memory. Windows always has a display driver that draws.
bool HasGraphicsDevice();

// A program without a console of its own (a Windows program started from
// the desktop) writes its standard output and error to the console it was
// started from, when there is one. Elsewhere nothing to do.
void UseParentConsole();

// Makes the files written since the last call lasting, all of them or none.
// The web keeps its files in memory over the browser's IndexedDB, and stores
// them there in one transaction, waiting for it; elsewhere each write is
// already on the disk when it returns.
bool StoreChanges(std::string& error);

}  // namespace media
