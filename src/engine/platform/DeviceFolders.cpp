/*
 * Works out the folders from the environment, the user database and the system's link to the
 * running program. An empty string means there is no answer; no folder is created or checked for
 * existence.
 */
#include "engine/platform/DeviceFolders.h"

#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>
#endif

namespace engine {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__

std::string DeviceFolders::DataFolder(std::string_view) { return std::string(kBrowserDataFolder); }

std::string DeviceFolders::ProgramFolder() { return {}; }

#else

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // The size the system suggests, grown while an entry (a long home path) does not fit.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 4096);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error;
    // ERANGE means the entry did not fit, so the buffer doubles (4096, 8192 and so on) until it
    // reaches 1 MiB. pw_dir points into buffer, which is why the result is returned as a copy.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found && found->pw_dir) return found->pw_dir;
    return {};
}

}  // namespace

std::string DeviceFolders::DataFolder(std::string_view app) {
    // The base directory rules say to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / app).string();
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / app).string();
}

std::string DeviceFolders::ProgramFolder() {
    std::error_code error;
    // With an error_code a failed read gives an empty answer instead of an exception.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

#endif

}  // namespace engine
