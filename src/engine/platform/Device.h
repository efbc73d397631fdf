// What the game may know about the device it runs on, and the one way it leaves the game:
// opening a web address.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PlainStore;

// Screens size themselves by the screen and its safe area, the language manager starts from
// the system language, the title shows the version, and the server client only talks when
// the internet is reachable. The backend sets these facts at start-up (and the screen on
// every resize); tests set them through the same calls.
//
// OpenURL is the only door to another program. It takes http and https addresses with a
// host and nothing that could pass for a second argument (spaces, control characters), and
// hands them to the backend's opener, which must start the browser without a shell. Every
// address let through is also kept in OpenedUrls, so headless runs can check what a button
// would have opened.
class Device {
public:
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    // The part of the screen no notch or rounded corner covers, in pixels from the
    // bottom-left; the whole screen unless the backend says otherwise.
    static Rect safeArea();
    static void SetSafeArea(Rect area);

    // The system language by English name ("English", "Korean", "ChineseSimplified", ...).
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string language);
    static const std::string& appVersion();

    // A random identifier, the same for as long as the store handed to KeepIdentifierIn
    // lasts; without one it is made on first use and lasts for the run.
    static const std::string& deviceUniqueIdentifier();
    // The identifier is the one store keeps, or a new one written to it when store holds
    // none or a damaged one. The store is read and written here, not kept.
    static void KeepIdentifierIn(PlainStore& store);

    static bool internetReachable();
    static void SetInternetReachable(bool reachable);

    // False, and nothing opened, when the address is refused or the opener fails.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    // The backend's way of showing an address; without one, addresses are only recorded.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Fresh facts for a new run: default screen, English, no identifier read yet, no
    // addresses recorded. The backend's opener stays.
    static void Reset();
};

}  // namespace engine
