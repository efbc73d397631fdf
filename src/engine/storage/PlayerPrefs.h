// The game's door to its stores: the keyed-digest store that all progress goes through, and
// the plain store beneath it. The platform opens them at start-up (SQLite in the data folder,
// or memory) and closes them at the end; tests open memory stores.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/DigestStore.h"
#include "engine/storage/PlainStore.h"

namespace engine {

class PlayerPrefs {
public:
    // Uses store as the plain store, with digests keyed by secret.
    static void Open(std::unique_ptr<PlainStore> store, std::string_view secret);
    // A fresh memory store (tests, and runs whose data folder cannot be written).
    static void OpenMemory(std::string_view secret);
    static void Close();
    static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int def = 0);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // The plain store itself, for values kept without a digest.
    static PlainStore& Plain();
};

}  // namespace engine
