// The game's settings: addresses, ad and game-services ids, the table key, the digest secret.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Ids and addresses change between test and release builds, and a tester must be able to
// point the game elsewhere without a rebuild. So they live in one flat JSON object shipped as
// assets/settings.json, which a second file (--settings FILE) overrides key by key. The build
// compiles the shipped file in as the fallback (no id or secret is written in code). A file
// that is missing, larger than 1 MiB or malformed, or that gives a known key a value of another
// type or one the game cannot run with (an empty digestSecret, a tableKey that is not 8
// printable ASCII characters), costs one line on stderr, never a setting; no line shows a
// secret. What only the game can try (whether a table key deciphers the shipped tables) it
// checks with Confirm once the files are read.
class Settings {
public:
    // The built-in values, then shippedPath, then overridePath (skipped when empty). A missing
    // file given here is reported.
    static Settings Load(const std::string& shippedPath, const std::string& overridePath = "");
    static Settings BuiltIn();
    // The shipped settings file as it was when the engine was built, as JSON text; generated
    // by the build (cmake/TileRiseSettings.cmake).
    static std::string_view BuiltInText();

    // Checks a text setting with what only the game can try (a table key on the tables it
    // must open). A value that fails while the shipped one works costs one line on stderr,
    // naming neither value, and gives way to the shipped value; a value that fails with
    // nothing better to go back to is kept and reported the same way. True when the value
    // kept works.
    bool Confirm(std::string_view key, const std::function<bool(const std::string&)>& works,
                 std::string_view failure);

    // A key that is missing or holds another type reads as def.
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    int64_t GetInt(std::string_view key, int64_t def = 0) const;
    bool GetBool(std::string_view key, bool def = false) const;

private:
    using Value = std::variant<bool, int64_t, std::string>;

    // Lays the file's values over the current ones; on failure keeps them all and reports.
    void Merge(const std::string& path, const char* kept);
    template <typename T>
    const T* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    // The values before the override file, which Confirm goes back to.
    std::map<std::string, Value, std::less<>> shipped_;
};

}  // namespace engine
