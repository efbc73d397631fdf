/*
 * Holds the one set of open stores for the process and forwards the game's calls to them. Values
 * go through the digest store into the queued store, which answers from memory and commits to the
 * backend it was given. A read, a write or the start of a turn opens a memory store if none is
 * open. Open closes the previous stores first, and Close drops the handlers, so handlers have to
 * be set after opening. A frame system, added at the first Open, drives end-of-frame commits and
 * runs the handlers.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/World.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

namespace {

// The digest store refers to the queued store, so it is declared after it: members are destroyed
// in reverse order, and the reference does not outlive its target.
struct Stores {
    std::unique_ptr<QueuedStore> plain;
    std::unique_ptr<DigestStore> digest;
    std::function<void()> onSaveFailed;
    std::function<void()> onRepaired;
    bool told = false;
    // What the store the game opened on has to tell the player, until a frame has said it.
    PlainStore::Notice notice = PlainStore::Notice::None;
    QueuedStore::Committer committer = QueuedStore::DefaultCommitter();
    std::function<void()> onCommitted;
};
// Built on first use, so it is ready even for a call made while other static objects are being
// constructed.
Stores& S() {
    static Stores s;
    return s;
}

// Reads and writes before anything was opened land in memory rather than nowhere.
void EnsureOpen() {
    if (!S().plain) PlayerPrefs::OpenMemory("unopened");
}

// At the end of each frame: the browser's commit, and telling the player once that saving
// keeps failing.
class StoreFrames : public FrameSystem {
public:
    void EndFrame() override {
        QueuedStore* store = S().plain.get();
        if (!store) return;
        // Comes before the Failing check, so an end-of-frame commit that has just succeeded or
        // failed is judged in this same frame.
        store->CommitPending();
        TellNotice();
        if (!store->Failing()) {
            // Recovery re-arms the telling, so the next lasting failure is reported again.
            S().told = false;
            return;
        }
        if (S().told) return;
        S().told = true;
        if (S().onSaveFailed) S().onSaveFailed();
    }

private:
    // A store that cannot keep anything is told like saving that keeps failing, and counts
    // as that one telling.
    static void TellNotice() {
        switch (S().notice) {
            case PlainStore::Notice::None:
                return;
            case PlainStore::Notice::NotSaved:
                // With no handler yet, the notice is kept, and a later frame delivers it once one
                // is set.
                if (!S().onSaveFailed) return;
                S().onSaveFailed();
                break;
            case PlainStore::Notice::Repaired:
                if (!S().onRepaired) return;
                S().onRepaired();
                break;
        }
        S().notice = PlainStore::Notice::None;
    }
};

void AddFrameSystem() {
    static StoreFrames frames;
    // The static initializer runs once, so opening stores again does not add the system twice; the
    // comma expression only gives it a value to hold.
    static const bool added = (World::AddSystem(&frames), true);
    (void)added;
}

}  // namespace

void PlayerPrefs::Open(std::unique_ptr<PlainStore> store, std::string_view secret) {
    Close();
    AddFrameSystem();
    // Read before the store is moved into the queue on the next line, which leaves the pointer
    // empty.
    S().notice = store ? store->notice : PlainStore::Notice::None;
    S().plain = std::make_unique<QueuedStore>(std::move(store), S().committer);
    // Set before any write is queued, since the committer looks at it only after a commit has
    // landed.
    S().plain->onCommitted = S().onCommitted;
    S().digest = std::make_unique<DigestStore>(*S().plain, secret);
    S().told = false;
}

void PlayerPrefs::OpenMemory(std::string_view secret) {
    Open(std::make_unique<MemoryStore>(), secret);
}

void PlayerPrefs::Close() {
    // The digest store goes first because it refers to the queued store, which is then flushed,
    // closed and destroyed.
    S().digest.reset();
    if (S().plain) S().plain->Close();
    S().plain.reset();
    // The handlers go with the store they were set for; the committer choice and onCommitted stay
    // for the next Open.
    S().onSaveFailed = nullptr;
    S().onRepaired = nullptr;
    S().notice = PlainStore::Notice::None;
}

bool PlayerPrefs::IsOpen() { return S().plain != nullptr; }

void PlayerPrefs::SetInt(std::string_view key, int value) {
    EnsureOpen();
    S().digest->SetInt(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    EnsureOpen();
    S().digest->SetString(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int def) {
    EnsureOpen();
    return S().digest->GetInt(key, def);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    EnsureOpen();
    return S().digest->GetString(key, def);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    EnsureOpen();
    return S().digest->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureOpen();
    S().digest->DeleteKey(key);
}

void PlayerPrefs::BeginTurn() {
    EnsureOpen();
    S().plain->BeginTurn();
}
void PlayerPrefs::EndTurn() {
    // Opens nothing: with no store there is no turn to end.
    if (S().plain) S().plain->EndTurn();
}

void PlayerPrefs::SetSaveFailedHandler(std::function<void()> handler) {
    S().onSaveFailed = std::move(handler);
}

void PlayerPrefs::SetRepairedHandler(std::function<void()> handler) {
    S().onRepaired = std::move(handler);
}

bool PlayerPrefs::Flush(std::chrono::milliseconds timeout) {
    // With nothing open there is nothing to wait for, which counts as success.
    return !S().plain || S().plain->Flush(timeout);
}

void PlayerPrefs::UseCommitter(QueuedStore::Committer committer,
                               std::function<void()> onCommitted) {
    // Only Open reads these two, so a store that is already open keeps its own.
    S().committer = committer;
    S().onCommitted = std::move(onCommitted);
}

PlainStore& PlayerPrefs::Plain() {
    EnsureOpen();
    return *S().plain;
}

}  // namespace engine
