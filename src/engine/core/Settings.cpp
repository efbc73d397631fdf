// Settings files: built-in values, the shipped file, an override, merged key by key.
#include "engine/core/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// A settings file is a few kilobytes; anything far larger is not one, and a device such as
// /dev/zero would otherwise be read until memory runs out.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

// Reads a whole file of at most kMaxFileBytes; on failure says why in error.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[4096];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (text.size() + n > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        text.append(buffer, n);
    }
    const bool failed = !tooLarge && std::ferror(f) != 0;
    if (failed) error = std::strerror(errno);
    if (tooLarge) error = "larger than 1 MiB, so not a settings file";
    std::fclose(f);
    return !failed && !tooLarge;
}

// Values that type-check and still break the game: an empty digest secret reads all progress
// as defaults (and the next save rewrites it under the new secret), and a table key that
// cannot decipher the tables empties every text. What is wrong with value, or nothing when it
// will do. Never says the value: both are secrets.
std::optional<std::string_view> Refusal(std::string_view key, const std::string& value) {
    if (key == "digestSecret" && value.empty()) return "must not be empty";
    if (key == "tableKey") {
        // The tables' cipher takes a key of exactly 8 ASCII characters; the shipped tables use
        // printable ones.
        const bool printable =
            std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
        if (value.size() != 8 || !printable)
            return "must be the 8 printable ASCII characters that the text tables are "
                   "enciphered with";
    }
    return std::nullopt;
}

// Finds the first syntax error without throwing, so the browser build (no exception
// catching) reports a bad file the same way as the desktop.
class SyntaxCheck : public nlohmann::json_sax<json> {
public:
    // Returning true tells the parser to go on. The values are dropped here, because this pass
    // looks only for errors; Merge builds the document in a second parse.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // Kept as the parser counts it, from 1, which is the form PositionOf expects.
        byte = position;
        // The library's text carries its own position before ": "; keep what follows.
        const std::string_view what = ex.what();
        const size_t cut = what.find(": ");
        reason = cut == std::string_view::npos ? what : what.substr(cut + 2);
        return false;
    }

    size_t byte = 0;
    std::string reason;
};

// Both numbers start at 1, as editors show them.
struct TextPosition {
    size_t line;
    size_t column;
};

// The line and column of the byte at a 1-based offset (one past the end for the end).
TextPosition PositionOf(std::string_view text, size_t byte) {
    const size_t index = std::min(byte == 0 ? 0 : byte - 1, text.size());
    const std::string_view before = text.substr(0, index);
    const size_t lastBreak = before.rfind('\n');
    const size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    // The column counts bytes, so a character of several UTF-8 bytes moves it on by more than one.
    return {static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1,
            index - lineStart + 1};
}

// Settings are flat: true/false, integers that fit 64 bits, texts. Anything else has no value.
std::optional<std::variant<bool, int64_t, std::string>> ToValue(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // This test has to come before the one for integers, because the library counts unsigned
    // numbers as integers too. 9223372036854775807 still passes; one more no longer fits int64_t
    // and gives no value instead of wrapping to a negative one.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > INT64_MAX) return std::nullopt;
        return v.get<int64_t>();
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

// The index is that of the variant, so the names must stay in the order of its alternatives: bool,
// int64_t, std::string.
const char* TypeName(size_t index) {
    static constexpr const char* kNames[] = {"true or false", "an integer", "a text"};
    return kNames[index];
}

}  // namespace

Settings Settings::BuiltIn() {
    Settings settings;
    const json doc = json::parse(BuiltInText(), nullptr, false);
    if (!doc.is_object()) return settings;
    for (const auto& [key, value] : doc.items()) {
        if (auto v = ToValue(value)) settings.values_.emplace(key, std::move(*v));
    }
    settings.shipped_ = settings.values_;
    return settings;
}

Settings Settings::Load(const std::string& shippedPath, const std::string& overridePath) {
    Settings settings = BuiltIn();
    settings.Merge(shippedPath, "using the built-in settings");
    settings.shipped_ = settings.values_;
    if (!overridePath.empty()) settings.Merge(overridePath, "using the shipped settings");
    return settings;
}

bool Settings::Confirm(std::string_view key, const std::function<bool(const std::string&)>& works,
                       std::string_view failure) {
    const auto it = values_.find(key);
    const std::string* value =
        it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!value) return false;
    if (works(*value)) return true;
    const auto shipped = shipped_.find(key);
    const std::string* fallback =
        shipped == shipped_.end() ? nullptr : std::get_if<std::string>(&shipped->second);
    if (fallback && *fallback != *value && works(*fallback)) {
        engine::LogError("settings: \"{}\" {} (keeping the shipped value)",
                         std::string(key).c_str(), std::string(failure).c_str());
        it->second = *fallback;
        return true;
    }
    engine::LogError("settings: \"{}\" {}, and there is no other value to go back to",
                     std::string(key).c_str(), std::string(failure).c_str());
    return false;
}

void Settings::Merge(const std::string& path, const char* kept) {
    std::string text;
    std::string error;
    if (!ReadFile(path, text, error)) {
        engine::LogError("settings: cannot read \"{}\": {} ({})", path.c_str(), error.c_str(),
                         kept);
        return;
    }
    SyntaxCheck check;
    if (!json::sax_parse(text, &check)) {
        const TextPosition at = PositionOf(text, check.byte);
        engine::LogError("settings: \"{}\" line {}, column {}: {} ({})", path.c_str(), at.line,
                         at.column, check.reason.c_str(), kept);
        return;
    }
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        const size_t first = text.find_first_not_of(" \t\r\n");
        const TextPosition at =
            PositionOf(text, first == std::string::npos ? text.size() + 1 : first + 1);
        engine::LogError("settings: \"{}\" line {}: the settings must be one JSON object ({})",
                         path.c_str(), at.line, kept);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        std::optional<Value> v = ToValue(value);
        const auto known = values_.find(key);
        // One bad value costs that one setting, not the whole file.
        const std::string* text = v ? std::get_if<std::string>(&*v) : nullptr;
        const std::optional<std::string_view> refused = text ? Refusal(key, *text) : std::nullopt;
        if (known != values_.end() && !(v && v->index() == known->second.index())) {
            engine::LogError("settings: \"{}\": \"{}\" must be {} (keeping the previous value)",
                             path.c_str(), key.c_str(), TypeName(known->second.index()));
        } else if (refused) {
            engine::LogError("settings: \"{}\": \"{}\" {} (keeping the previous value)",
                             path.c_str(), key.c_str(), std::string(*refused).c_str());
        } else if (!v) {
            engine::LogError(
                "settings: \"{}\": \"{}\" must be true, false, an integer or a text (ignored)",
                path.c_str(), key.c_str());
        } else {
            values_.insert_or_assign(key, std::move(*v));
        }
    }
}

template <typename T>
const T* Settings::Find(std::string_view key) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    const auto it = values_.find(key);
    // get_if gives nullptr when the variant holds another type, so a missing key and a wrong type
    // look the same to the getters.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string Settings::GetString(std::string_view key, std::string_view def) const {
    const std::string* s = Find<std::string>(key);
    return s ? *s : std::string(def);
}

int64_t Settings::GetInt(std::string_view key, int64_t def) const {
    // Nothing is converted between types: a text "5" or the value true reads as def here.
    const int64_t* i = Find<int64_t>(key);
    return i ? *i : def;
}

bool Settings::GetBool(std::string_view key, bool def) const {
    const bool* b = Find<bool>(key);
    return b ? *b : def;
}

}  // namespace engine
