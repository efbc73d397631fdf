// Opening a web address in the desktop's browser.
#pragma once

#include <string>

namespace engine {

// Device::OpenURL's opener on the desktop. Hands an address that Device::IsOpenableUrl
// accepts to xdg-open as one argument, never through a shell, and returns at once: false
// when the address is refused or xdg-open could not be started. Finished launchers are
// reaped at the end of each frame so none is left as a zombie.
bool NativeOpenURL(const std::string& url);
// Shows a folder of the player's (an absolute path) in the desktop's file manager, the same
// way: xdg-open with the path as its one argument, no shell, not waited for.
bool NativeOpenFolder(const std::string& path);

}  // namespace engine
