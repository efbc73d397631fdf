// The desktop's preference store: one SQLite database file in the user's data folder.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/PlainStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Progress has to outlive the process however it ends. The database keeps a write-ahead log
// and commits every Write as one transaction without waiting for the disk: a write that
// returned is in the operating system's hands, so it survives the game being killed (but not
// the machine losing power). Statements are prepared once, when the store opens. The game
// never calls it from the main thread: QueuedStore commits from its own thread, so a lock
// held by another program costs a retry, not a frame.
class SqliteStore : public PlainStore {
public:
    // Opens or creates the database at path. On failure writes one line naming the path
    // and the reason to stderr and returns nullptr.
    static std::unique_ptr<SqliteStore> Open(const std::string& path);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoredValue> Get(std::string_view key) const override;
    bool Has(std::string_view key) const override;
    bool Write(std::span<const StoreEntry> entries) override;
    std::map<std::string, StoredValue, std::less<>> ReadAll() const override;
    void Close() override;

    const std::string& Path() const { return path_; }
    // How long a write waits for another program's write lock before it fails.
    void SetBusyTimeout(int milliseconds);
    // Why the last Write failed: SQLITE_BUSY, SQLITE_IOERR, ...; SQLITE_OK after a success.
    int LastError() const { return lastError_; }

private:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {}
    bool Prepare();
    bool Apply(const StoreEntry& entry);
    void Report(const char* what) const;
    bool Fail(const char* what, int rc);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    int lastError_ = 0;
};

// The store the game runs on: preferences.db in dataDir (created when missing), or, when
// that cannot be opened, a memory store, announced by one line on stderr naming the folder.
std::unique_ptr<PlainStore> OpenStoreOrMemory(const std::string& dataDir);

}  // namespace engine
