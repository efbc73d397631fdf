/*
 * Turns resource paths into clips, either read on the spot or deferred until needed, and scans the
 * search directories for the clips of one resource folder. Paths carry no extension: it is added
 * for reading and stripped in listing, so a listed path can go straight to Load or Open.
 */
#include "engine/audio/AudioResources.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kExtension = ".ogg";

// Refuses an absolute folder, which would replace the search directory when joined to it, and any
// "..", even inside a name such as "a..b".
bool SafeFolder(const std::string& folder) {
    return !folder.empty() && folder.front() != '/' && folder.find("..") == std::string::npos;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioResources::Load(const std::string& path) {
    std::optional<std::string> bytes = Resources::LoadBytes(path + kExtension);
    if (!bytes) return nullptr;
    return AudioClip::FromOgg(path, std::move(*bytes));
}

std::shared_ptr<const AudioClip> AudioResources::Open(const std::string& path) {
    return AudioClip::FromResource(path);
}

std::vector<std::string> AudioResources::List(const std::string& folder) {
    std::vector<std::string> paths;
    if (!SafeFolder(folder)) return paths;
    // Name → resource path, from the first folder that has it.
    std::map<std::string, std::string> found;
    for (const std::string& dir : Resources::SearchPaths()) {
        std::error_code error;
        // A directory without this folder sets error, which skips it instead of throwing.
        for (fs::directory_iterator it(fs::path(dir) / folder, error), end; !error && it != end;
             it.increment(error)) {
            const fs::path& file = it->path();
            if (file.extension() != kExtension || !it->is_regular_file(error)) continue;
            const std::string name = file.stem().string();
            found.emplace(name, folder + "/" + name);
        }
    }
    for (auto& [name, path] : found) paths.push_back(std::move(path));
    return paths;
}

std::vector<std::shared_ptr<const AudioClip>> AudioResources::LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // A clip that fails to load is left out, so the result can be shorter than the list.
    for (const std::string& path : List(folder))
        if (auto clip = Load(path)) clips.push_back(std::move(clip));
    return clips;
}

}  // namespace engine
