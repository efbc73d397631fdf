// Clips by resource path, and every clip of a resource folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Clips are stored as "<path>.ogg" in the asset folders. The sound manager also needs a
// whole folder ("voice": one clip per narrated building, named by the clip), which the
// general resource lookup cannot list, so the folders are scanned here, in search order.
class AudioResources {
public:
    // The clip "<path>.ogg" of the first asset folder holding it; null (and one line on
    // stderr) when missing or unreadable.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    // The clip "<path>.ogg", not read until it is first needed (see AudioClip): what the game
    // holds for every clip it may play, so start-up reads no sound file. Null for an empty path.
    static std::shared_ptr<const AudioClip> Open(const std::string& path);
    // The resource paths ("voice/vo_1_64") of every ".ogg" clip directly in folder, across the
    // asset folders; a name found in an earlier folder hides the same name in later ones.
    // Sorted by name. Only the folder is listed; no file is read.
    static std::vector<std::string> List(const std::string& folder);
    // Every clip of List(folder), read now.
    static std::vector<std::shared_ptr<const AudioClip>> LoadAll(const std::string& folder);
};

}  // namespace engine
