// The desktop's preference store: one SQLite database file in the user's data folder.
#pragma once

#include <map>
#include <memory>
#include <optional>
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
    // Why Open gave no store. A file that can be read but not written, and a damaged one,
    // still hold the player's progress: the caller reads it with Salvage.
    enum class Refusal { None, ReadOnly, Damaged, Other };
    struct Failure {
        Refusal kind = Refusal::None;
        std::string reason;
    };

    // Opens or creates the database at path. A damaged file (failing SQLite's quick check,
    // or holding tables of another layout) is refused before anything in it is changed. On
    // failure returns nullptr and, without a failure to fill, writes one line naming the path
    // and the reason to stderr.
    static std::unique_ptr<SqliteStore> Open(const std::string& path);
    static std::unique_ptr<SqliteStore> Open(const std::string& path, Failure* failure);

    // Every value that can still be read from the database at path, opened read-only: a
    // damaged page costs the rows on it, not those before or after it. nullopt, with the
    // reason, when nothing can be read at all.
    static std::optional<std::map<std::string, StoredValue, std::less<>>> Salvage(
        const std::string& path, std::string* reason = nullptr);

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

private:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {}
    bool Prepare(Failure& failure);
    // Refuses a file whose pages or tables are not the store's; empty when it is fine.
    std::optional<Failure> CheckFile();
    bool Apply(const StoreEntry& entry);
    void Report(const char* what) const;
    // What rc means here, with the operating system's reason when there is one.
    std::string Cause(int rc) const;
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
};

// The store the game runs on: preferences.db in dataDir (created when missing).
// - A damaged file is kept beside it as preferences.db.damaged-<n> (with its log), the rows
//   that can still be read go into a fresh file, and the store's notice is Repaired.
// - A file that can be read but not written gives a memory store holding its values.
// - Otherwise, when the file cannot be opened, an empty memory store.
// The memory stores have the notice NotSaved. Each of these costs one line on stderr naming
// the path and the real cause.
std::unique_ptr<PlainStore> OpenStoreOrMemory(const std::string& dataDir);

}  // namespace engine
