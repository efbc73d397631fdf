// SQLite backend of the plain store, and the choice between it and memory at start-up.
#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

namespace {

// The kind as stored in the database; fixed numbers, so reordering ValueKind cannot
// reinterpret an old file.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// Binds a view without copying it. An empty view may carry a null pointer, which SQLite
// would take as NULL rather than as the empty text.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text(s, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs a statement that returns no rows and makes it ready for its next use.
int Run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
}

// The value of a row whose kind is in column `at` and whose value follows it.
std::optional<StoredValue> ColumnValue(sqlite3_stmt* s, int at) {
    switch (sqlite3_column_int(s, at)) {
        case kKindInt:
            return StoredValue::Int(sqlite3_column_int64(s, at + 1));
        case kKindText: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, at + 1));
            const int size = sqlite3_column_bytes(s, at + 1);
            return StoredValue::Text(text ? std::string(text, static_cast<size_t>(size))
                                          : std::string());
        }
        default:
            return std::nullopt;
    }
}

// Resets a query however its caller leaves it.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() { sqlite3_reset(s); }
};

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path));
    if (!store->Prepare()) return nullptr;
    return store;
}

bool SqliteStore::Prepare() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        Report("cannot open the database");
        return false;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Report("the database can only be read");
        return false;
    }
    // Another copy of the game (or a backup tool) may hold the write lock for a moment; at
    // start-up waiting briefly beats losing the write. NORMAL skips the disk flush per commit:
    // safe against a killed process, which is the durability the game needs, and far faster
    // than FULL.
    const char* setup =
        "PRAGMA busy_timeout = 2000;"
        "PRAGMA journal_mode = WAL;"
        "PRAGMA synchronous = NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  kind INTEGER NOT NULL,"
        "  value"
        ") WITHOUT ROWID;";
    if (const int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        // A lock held elsewhere still lets us read a database that is already set up; the
        // writes wait in the queue until the lock is free.
        const bool locked = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (!locked || sqlite3_exec(db_, "SELECT 1 FROM prefs LIMIT 1", nullptr, nullptr,
                                    nullptr) != SQLITE_OK) {
            Report("cannot set up the database");
            return false;
        }
        engine::LogWarning(
            "storage: \"{}\": another program holds the database; reading it "
            "and saving once it lets go",
            path_.c_str());
    }
    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&all_, "SELECT key, kind, value FROM prefs"},
    };
    for (const Statement& st : statements) {
        if (sqlite3_prepare_v3(db_, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr) !=
            SQLITE_OK) {
            Report("cannot prepare a statement");
            return false;
        }
    }
    // Taking the write lock once now finds a folder that lets us read but not write, while
    // the caller can still fall back to memory. A lock held elsewhere is no such folder.
    const int rc = Run(begin_);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return true;
    if (rc != SQLITE_DONE || Run(commit_) != SQLITE_DONE) {
        Report("cannot write the database");
        return false;
    }
    return true;
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &erase_, &begin_, &commit_, &rollback_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<StoredValue> SqliteStore::Get(std::string_view key) const {
    if (!select_) return std::nullopt;
    ResetOnExit reset{select_};
    BindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Report("cannot read a value");
        return std::nullopt;
    }
    return ColumnValue(select_, 0);
}

std::map<std::string, StoredValue, std::less<>> SqliteStore::ReadAll() const {
    std::map<std::string, StoredValue, std::less<>> values;
    if (!all_) return values;
    ResetOnExit reset{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        const int size = sqlite3_column_bytes(all_, 0);
        if (std::optional<StoredValue> v = ColumnValue(all_, 1))
            values.insert_or_assign(
                key ? std::string(key, static_cast<size_t>(size)) : std::string(), std::move(*v));
    }
    if (rc != SQLITE_DONE) Report("cannot read the values");
    return values;
}

bool SqliteStore::Has(std::string_view key) const {
    if (!select_) return false;
    ResetOnExit reset{select_};
    BindText(select_, 1, key);
    return sqlite3_step(select_) == SQLITE_ROW;
}

bool SqliteStore::Apply(const StoreEntry& entry) {
    if (!entry.value) {
        BindText(erase_, 1, entry.key);
        return Run(erase_) == SQLITE_DONE;
    }
    BindText(upsert_, 1, entry.key);
    if (entry.value->kind == ValueKind::Int) {
        sqlite3_bind_int(upsert_, 2, kKindInt);
        sqlite3_bind_int64(upsert_, 3, entry.value->i);
    } else {
        sqlite3_bind_int(upsert_, 2, kKindText);
        BindText(upsert_, 3, entry.value->text);
    }
    return Run(upsert_) == SQLITE_DONE;
}

bool SqliteStore::Write(std::span<const StoreEntry> entries) {
    if (!db_) return false;
    if (const int rc = Run(begin_); rc != SQLITE_DONE) return Fail("cannot start a write", rc);
    for (const StoreEntry& entry : entries) {
        if (!Apply(entry)) {
            const int rc = sqlite3_errcode(db_);
            Run(rollback_);
            return Fail("cannot write a value", rc);
        }
    }
    if (const int rc = Run(commit_); rc != SQLITE_DONE) {
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
        return Fail("cannot commit a write", rc);
    }
    lastError_ = SQLITE_OK;
    return true;
}

// A lock held by another program is expected now and then and is retried by the caller, so
// it is not reported here; anything else is.
bool SqliteStore::Fail(const char* what, int rc) {
    lastError_ = rc;
    const int primary = rc & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) Report(what);
    return false;
}

void SqliteStore::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteStore::Report(const char* what) const {
    engine::LogError("storage: \"{}\": {}: {}", path_.c_str(), what,
                     db_ ? sqlite3_errmsg(db_) : "out of memory");
}

std::unique_ptr<PlainStore> OpenStoreOrMemory(const std::string& dataDir) {
    // A folder that cannot be made shows up as a failed open just below.
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    const std::filesystem::path file = std::filesystem::path(dataDir) / "preferences.db";
    if (std::unique_ptr<SqliteStore> store = SqliteStore::Open(file.string())) return store;
    engine::LogError(
        "storage: cannot keep progress in the data folder \"{}\"; the game runs on a memory "
        "store and nothing will be saved",
        dataDir.c_str());
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
