// The game's door to its stores: the keyed-digest store that all progress goes through, and
// the plain store beneath it. The platform opens them at start-up (SQLite in the data folder,
// or memory) and closes them at the end; tests open memory stores.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/DigestStore.h"
#include "engine/storage/PlainStore.h"
#include "engine/storage/QueuedStore.h"

namespace engine {

// Whatever store is opened sits behind a QueuedStore: reads come from memory, writes are
// committed off the main thread, and the writes of one player's action (between BeginTurn
// and EndTurn) reach the disk in one transaction.
class PlayerPrefs {
public:
    // Uses store as the plain store, with digests keyed by secret.
    static void Open(std::unique_ptr<PlainStore> store, std::string_view secret);
    // A fresh memory store (tests, and runs whose data folder cannot be written).
    static void OpenMemory(std::string_view secret);
    // Commits everything written so far (waiting a little for a failing disk) and closes.
    static void Close();
    static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int def = 0);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // One player's action: everything written until the matching EndTurn is committed
    // together. Reads in between see the action's own writes. Turns nest.
    static void BeginTurn();
    static void EndTurn();
    // Runs once, on the main thread at the end of a frame, when saving has kept failing; it
    // runs again only after saving recovered and then failed anew.
    // It also runs once, at the end of the first frame it is set for, when the store opened
    // cannot keep anything (a read-only data folder, or memory).
    static void SetSaveFailedHandler(std::function<void()> handler);
    // Runs once, at the end of the first frame it is set for, when the store opened was
    // found damaged and rebuilt from what could be read.
    static void SetRepairedHandler(std::function<void()> handler);
    // Waits until every write so far is committed, up to timeout (tests, benchmarks).
    static bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The plain store itself, for values kept without a digest.
    static PlainStore& Plain();

    // The committer of the stores opened from now on; the build's own (a thread where there
    // are threads) until told otherwise. Tests that must find each commit at a known frame
    // take the end-of-frame one, which commits on the main thread at each frame's end, and
    // may watch each commit land (QueuedStore::onCommitted).
    static void UseCommitter(QueuedStore::Committer committer,
                             std::function<void()> onCommitted = nullptr);
};

// A turn for an action that happens within one call (a popup's button).
class StoreTurn {
public:
    StoreTurn() { PlayerPrefs::BeginTurn(); }
    ~StoreTurn() { PlayerPrefs::EndTurn(); }
    StoreTurn(const StoreTurn&) = delete;
    StoreTurn& operator=(const StoreTurn&) = delete;
};

}  // namespace engine
