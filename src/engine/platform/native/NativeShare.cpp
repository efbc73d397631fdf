/*
 * Looks up the pictures folder once, at construction, and gives it to a FolderShare along with a
 * callback that opens the folder part of a file's path. The lookup reads the environment, then the
 * text of user-dirs.dirs, and falls back to Pictures under the home folder.
 */
#include "engine/platform/native/NativeShare.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/native/NativeOpenURL.h"

namespace engine {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Home() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// A file that cannot be opened reads as empty text, in which PicturesFolderFrom finds no folder,
// so the fallback applies.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

NativeShare::NativeShare()
    : share_(PicturesFolder(), [](const std::string& file) {
          const size_t slash = file.rfind('/');
          NativeOpenFolder(slash == std::string::npos ? file : file.substr(0, slash));
      }) {
    Share::SetBackend(&share_);
}

NativeShare::~NativeShare() {
    // A backend installed by someone else in the meantime stays in place.
    if (Share::backend() == &share_) Share::SetBackend(nullptr);
}

std::string NativeShare::PicturesFolderFrom(const std::string& userDirs, const std::string& home) {
    std::istringstream lines(userDirs);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The key must start the line, so commented-out entries are passed over. The first match
        // decides, even when its value is unusable.
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            // With home "/home/me", "$HOME/Bilder/" becomes "/home/me/Bilder/" here and loses its
            // last slash below.
            value = home + value.substr(5);
        }
        // "$HOME/" alone means the directory is switched off; relative names mean nothing.
        if (value.empty() || value.front() != '/' || value == home || value == home + "/")
            return {};
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return {};
}

std::string NativeShare::PicturesFolder() {
    const std::string home = Home();
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset. Without a home folder too, config stays
    // empty and no file is read.
    if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        const std::string named = PicturesFolderFrom(ReadFile(config + "/user-dirs.dirs"), home);
        if (!named.empty()) return named;
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

}  // namespace engine
