/*
 * Holds the device's facts in one record for the whole process, which the static calls read and
 * write, and decides which web addresses may leave the game. OpenURL filters an address, records
 * it, then passes it to the opener. The opener is held apart from the record, so Reset can replace
 * the record whole and leave the opener in place.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <random>

#include "engine/storage/PlainStore.h"

namespace engine {

namespace {

// Kept in the plain store: an identifier is no progress worth a digest.
constexpr std::string_view kIdentifierKey = "device.uniqueIdentifier";
constexpr size_t kIdentifierDigits = 32;

struct DeviceState {
    int width = 1080;
    int height = 1920;
    std::optional<Rect> safeArea;
    std::string language = "English";
    std::string identifier;
    bool reachable = false;
    std::vector<std::string> opened;
};

// Built on the first call, so static initialisers elsewhere can use it whatever order they run in.
DeviceState& S() {
    static DeviceState s;
    return s;
}

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool IsIdentifier(std::string_view text) {
    return text.size() == kIdentifierDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Drawn from the system, not from the game's seeded source: a seed must not make two
// installs share an identifier, nor the identifier shift the game's draws.
std::string NewIdentifier() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    while (id.size() < kIdentifierDigits) {
        // One draw gives eight digits, lowest four bits first, so an identifier takes four draws:
        // 0x1f would add "f", "1" and six zeros.
        uint32_t bits = device();
        for (int i = 0; i < 8 && id.size() < kIdentifierDigits; ++i, bits >>= 4)
            id += kHex[bits & 15];
    }
    return id;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == p;
           });
}

}  // namespace

int Device::screenWidth() { return S().width; }
int Device::screenHeight() { return S().height; }

void Device::SetScreenSize(int width, int height) {
    S().width = std::max(width, 1);
    S().height = std::max(height, 1);
}

Rect Device::safeArea() {
    const DeviceState& s = S();
    // The fallback is worked out on each call, so it follows a resize; an area once set stays as
    // given.
    return s.safeArea ? *s.safeArea
                      : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Device::SetSafeArea(Rect area) { S().safeArea = area; }

const std::string& Device::systemLanguage() { return S().language; }
void Device::SetSystemLanguage(std::string language) { S().language = std::move(language); }

const std::string& Device::appVersion() {
    static const std::string version = "1.0.0";
    return version;
}

const std::string& Device::deviceUniqueIdentifier() {
    std::string& id = S().identifier;
    if (id.empty()) id = NewIdentifier();
    return id;
}

void Device::KeepIdentifierIn(PlainStore& store) {
    // Anything but 32 lower-case hex digits (empty, cut short, edited) gets a new identifier.
    std::string id = store.GetText(kIdentifierKey);
    if (!IsIdentifier(id)) {
        id = NewIdentifier();
        store.SetText(kIdentifierKey, id);
    }
    // This replaces an identifier already made on first use, so call it before anything reads
    // deviceUniqueIdentifier, or the value changes during the run.
    S().identifier = std::move(id);
}

bool Device::internetReachable() { return S().reachable; }
void Device::SetInternetReachable(bool reachable) { S().reachable = reachable; }

bool Device::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithNoCase(url, scheme)) rest = url.substr(scheme.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters without the cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Device::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) return false;
    std::string address(url);
    // Recorded before the opener runs, so an address whose opener fails is listed too.
    S().opened.push_back(address);
    return !Opener() || Opener()(address);
}

const std::vector<std::string>& Device::OpenedUrls() { return S().opened; }

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

void Device::Reset() { S() = DeviceState{}; }

}  // namespace engine
