// Where the device keeps things for the game: the user's data folder and the folder of the
// running program.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The desktop answers by its conventions (the XDG base directories, the home folder, the
// program's own file); the browser has one answer for each: the data folder is the mount
// that Emscripten keeps in IndexedDB, and there is no program file to find things beside.
class DeviceFolders {
public:
    // The browser's persistent mount; its backend mounts IndexedDB here before start-up.
    static constexpr std::string_view kBrowserDataFolder = "/data";

    // The folder app keeps its data in: $XDG_DATA_HOME/app (an absolute one only), else
    // $HOME/.local/share/app, the home folder taken from the user database when HOME is
    // unset or empty. Empty when there is no home folder at all. The browser's mount there.
    static std::string DataFolder(std::string_view app);
    // The folder holding the running program; empty when it cannot be told, and always in
    // the browser.
    static std::string ProgramFolder();
};

}  // namespace engine
