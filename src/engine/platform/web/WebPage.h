// What the game asks of the page around it: everything here is a few lines of JavaScript.
#pragma once

#include <string>

namespace engine {

namespace WebPage {

// The page's safe-area insets, env(safe-area-inset-*), in CSS pixels.
struct Insets {
    double top = 0, right = 0, bottom = 0, left = 0;
};
Insets SafeAreaInsets();

// Device::OpenURL's opener: a new tab, with no hold on this page.
bool OpenInNewTab(const std::string& url);
// Browsers start sound only after a gesture, and for touch only a finger's lift or a key
// counts as one: the game's sound resumes at the first of them (and after any suspension).
void ResumeAudioOnGesture();
// GLFW turns fingers into one mouse; the host reads fingers itself.
void DetachGlfwTouches();

// The data folder, /data, is IndexedDB-backed files read in before the game starts.
// Whether that worked (false: storage denied or broken, and the game runs unsaved).
bool StorageAvailable();
// Writes the data folder to IndexedDB; a write while one is running follows it. A write that
// fails (storage full) is told to the player once.
void SyncStorage();
// Asks the browser to keep the game's storage under pressure; nothing to wait for.
void RequestPersistentStorage();

// The browser's preferred language as the game's English name of it (English when the game
// has none of the browser's languages).
std::string SystemLanguage();

// The title's package holds what the title shows; the rest (other languages' tables, their
// fonts) comes in packages of its own. A resource found missing asks the page for its
// package, and its arrival tells Resources.
void FetchMissingFiles();

// One sentence over the page, for the player; a later one replaces it.
void ShowNotice(const std::string& text);
// The game asked to quit: the page says so, as a tab cannot close itself.
void Ended();

}  // namespace WebPage

}  // namespace engine
