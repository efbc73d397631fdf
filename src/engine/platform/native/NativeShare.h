// Sharing a picture on the desktop: saved in the player's pictures folder, which then opens.
#pragma once

#include <string>

#include "engine/sdk/Share.h"

namespace engine {

// A desktop has no share sheet; what a player wants from "share" there is the file. So the
// picture is saved as a PNG in the pictures folder of the XDG user directories (made when
// missing) and that folder is shown in the file manager, where the player can send it on.
// Installed as the share backend while it lives.
class NativeShare {
public:
    NativeShare();
    ~NativeShare();
    NativeShare(const NativeShare&) = delete;
    NativeShare& operator=(const NativeShare&) = delete;

    // XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs)
    // when it names an absolute folder or one under $HOME, else ~/Pictures; empty without a
    // home folder.
    static std::string PicturesFolder();
    // The folder from the text of a user-dirs.dirs file, for that home; empty when it names
    // none that may be used.
    static std::string PicturesFolderFrom(const std::string& userDirs, const std::string& home);

private:
    FolderShare share_;
};

}  // namespace engine
