// SQLite backend of the plain store, and the choice between it and memory at start-up.
#include "engine/storage/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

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
    Failure failure;
    std::unique_ptr<SqliteStore> store = Open(path, &failure);
    if (!store) engine::LogError("storage: \"{}\": {}", path.c_str(), failure.reason.c_str());
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, Failure* failure) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path));
    Failure why;
    if (!store->Prepare(why)) {
        if (failure) *failure = std::move(why);
        return nullptr;
    }
    return store;
}

namespace {

bool IsLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// What stops a write: the file or its folder refusing it, as opposed to a fault inside it.
bool IsReadOnly(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// The columns of the table of values by name; -1 for one it lacks.
struct Layout {
    int key = -1;
    int kind = -1;
    int value = -1;
    int columns = 0;
    bool keyIsPrimary = false;
    bool Readable() const { return key >= 0 && kind >= 0 && value >= 0; }
    bool Ours() const {
        return columns == 3 && key == 0 && kind == 1 && value == 2 && keyIsPrimary;
    }
};

// The layout of the prefs table; rc says whether the schema could be read at all.
Layout ReadLayout(sqlite3* db, int& rc) {
    Layout layout;
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT cid, name, pk FROM pragma_table_info('prefs')", -1, &s,
                            nullptr);
    if (rc != SQLITE_OK) return layout;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int cid = sqlite3_column_int(s, 0);
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string_view n = name ? name : "";
        ++layout.columns;
        if (n == "key") {
            layout.key = cid;
            layout.keyIsPrimary = sqlite3_column_int(s, 2) == 1;
        } else if (n == "kind") {
            layout.kind = cid;
        } else if (n == "value") {
            layout.value = cid;
        }
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(s);
    return layout;
}

// The number of tables, indexes and views in the file, or -1 with rc set.
int SchemaObjects(sqlite3* db, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &s, nullptr);
    if (rc != SQLITE_OK) return -1;
    int count = -1;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        count = sqlite3_column_int(s, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return count;
}

// The reason SQLite gives for rc on db, and the operating system's beneath it. Never
// SQLite's "not an error", which is all a connection says after a check of our own.
std::string CauseOf(sqlite3* db, int rc) {
    if (!db) return "out of memory";
    std::string cause = sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (const int os = sqlite3_system_errno(db); os != 0 && (rc & 0xff) != SQLITE_OK) {
        cause += " (";
        cause += std::strerror(os);
        cause += ')';
    }
    return cause;
}

// A URI naming path, for the query parameters that plain paths cannot carry.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

using Values = std::map<std::string, StoredValue, std::less<>>;

// Reads rows in the order of sql until the end or the first error; false on an error. A row
// that is already there ends a backward scan: it met the forward one.
bool ScanRows(sqlite3* db, const std::string& sql, Values& into, bool stopAtKnown, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!key) continue;
        std::string k(key, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        if (stopAtKnown && into.contains(k)) {
            rc = SQLITE_DONE;
            break;
        }
        if (std::optional<StoredValue> v = ColumnValue(s, 1))
            into.insert_or_assign(std::move(k), std::move(*v));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

}  // namespace

std::optional<SqliteStore::Failure> SqliteStore::CheckFile() {
    // Only the first problem matters: it is enough to refuse the file.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const std::string verdict = text ? text : "";
            sqlite3_finalize(check);
            if (verdict != "ok") return Failure{Refusal::Damaged, "damaged: " + verdict};
            rc = SQLITE_OK;
        } else {
            sqlite3_finalize(check);
        }
    }
    if (rc == SQLITE_OK) {
        const Layout layout = ReadLayout(db_, rc);
        const int objects = rc == SQLITE_OK ? SchemaObjects(db_, rc) : -1;
        if (rc == SQLITE_OK) {
            if (layout.columns > 0 && !layout.Ours())
                return Failure{Refusal::Damaged, "the table of values has another layout"};
            if (layout.columns == 0 && objects > 0)
                return Failure{Refusal::Damaged, "the file holds other tables than the store's"};
            return std::nullopt;
        }
    }
    // A lock held elsewhere says nothing about the file; the set-up below deals with it.
    if (IsLock(rc)) return std::nullopt;
    if (IsDamage(rc)) return Failure{Refusal::Damaged, "damaged: " + Cause(rc)};
    if (IsReadOnly(rc))
        return Failure{Refusal::ReadOnly, "cannot write the database: " + Cause(rc)};
    return Failure{Refusal::Other, "cannot read the database: " + Cause(rc)};
}

bool SqliteStore::Prepare(Failure& failure) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
        failure = {Refusal::Other, "cannot open the database: " + Cause(rc)};
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite fell back to reading because the file refused writing; ask the system why.
        const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        const int why = fd < 0 ? errno : 0;
        if (fd >= 0) ::close(fd);
        failure = {Refusal::ReadOnly, std::string("the database file cannot be written: ") +
                                          (why ? std::strerror(why) : "opened read-only")};
        return false;
    }
    // Another copy of the game (or a backup tool) may hold the write lock for a moment; at
    // start-up waiting briefly beats losing the write.
    sqlite3_busy_timeout(db_, 2000);
    // Before anything changes the file (the journal mode is written into it), so that a
    // damaged or foreign file is kept as it was found.
    if (std::optional<Failure> refused = CheckFile()) {
        failure = std::move(*refused);
        return false;
    }
    // NORMAL skips the disk flush per commit: safe against a killed process, which is the
    // durability the game needs, and far faster than FULL.
    const char* setup =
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
        if (!IsLock(rc) || sqlite3_exec(db_, "SELECT 1 FROM prefs LIMIT 1", nullptr, nullptr,
                                        nullptr) != SQLITE_OK) {
            failure = {IsReadOnly(rc) ? Refusal::ReadOnly : Refusal::Other,
                       "cannot set up the database: " + Cause(rc)};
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
        if (const int rc =
                sqlite3_prepare_v3(db_, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr);
            rc != SQLITE_OK) {
            failure = {Refusal::Other, "cannot prepare a statement: " + Cause(rc)};
            return false;
        }
    }
    // Taking the write lock once now finds a folder that lets us read but not write, while
    // the caller can still fall back to memory. A lock held elsewhere is no such folder.
    int rc = Run(begin_);
    if (IsLock(rc)) return true;
    if (rc == SQLITE_DONE) {
        rc = Run(commit_);
        if (rc == SQLITE_DONE) return true;
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    }
    failure = {IsReadOnly(rc) ? Refusal::ReadOnly : Refusal::Other,
               "cannot write the database: " + Cause(rc)};
    return false;
}

std::optional<Values> SqliteStore::Salvage(const std::string& path, std::string* reason) {
    // Read-only, and immutable when even that needs a write (a log's index in a folder that
    // cannot be written): nothing here may change the file.
    const std::string uris[] = {FileUri(path) + "?mode=ro", FileUri(path) + "?immutable=1"};
    std::string why;
    for (const std::string& uri : uris) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) sqlite3_extended_result_codes(db, 1);
        const Layout layout = rc == SQLITE_OK ? ReadLayout(db, rc) : Layout{};
        if (rc != SQLITE_OK) {
            why = CauseOf(db, rc);
            sqlite3_close(db);
            if (IsReadOnly(rc)) continue;
            break;
        }
        Values values;
        if (layout.Readable()) {
            const std::string columns = "SELECT key, kind, value FROM prefs";
            // Forward until the first unreadable page, then backward from the end until that
            // page again; a table of another layout may have no order by key but a rowid.
            if (!ScanRows(db, columns, values, false, rc) &&
                !ScanRows(db, columns + " ORDER BY key DESC", values, true, rc))
                ScanRows(db, columns + " ORDER BY rowid DESC", values, true, rc);
        }
        sqlite3_close(db);
        return values;
    }
    if (reason) *reason = why;
    return std::nullopt;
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
    return true;
}

// A lock held by another program is expected now and then and is retried by the caller, so
// it is not reported here; anything else is.
bool SqliteStore::Fail(const char* what, int rc) {
    if (!IsLock(rc)) Report(what);
    return false;
}

void SqliteStore::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteStore::Report(const char* what) const {
    engine::LogError("storage: \"{}\": {}: {}", path_.c_str(), what,
                     Cause(db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM).c_str());
}

std::string SqliteStore::Cause(int rc) const { return CauseOf(db_, rc); }

namespace {

std::vector<StoreEntry> EntriesOf(const Values& values) {
    std::vector<StoreEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) entries.push_back({key, value});
    return entries;
}

std::unique_ptr<PlainStore> MemoryWith(const Values& values) {
    auto memory = std::make_unique<MemoryStore>();
    memory->Write(EntriesOf(values));
    memory->notice = PlainStore::Notice::NotSaved;
    return memory;
}

// Moves the damaged file and its log aside under one free name, so that the copy stays a
// database that opens; empty when the file cannot be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const fs::path copy = file.string() + ".damaged-" + std::to_string(n);
        if (fs::exists(copy, error) || fs::exists(copy.string() + "-wal", error)) continue;
        fs::rename(file, copy, error);
        if (error) return std::nullopt;
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path side = file.string() + suffix;
            if (!fs::exists(side, error)) continue;
            // A log left beside the fresh file would be read into it.
            fs::rename(side, copy.string() + suffix, error);
            if (error) fs::remove(side, error);
        }
        return copy;
    }
    return std::nullopt;
}

// A fresh database at file holding what could be read from the damaged one.
std::unique_ptr<PlainStore> Repair(const std::filesystem::path& file, const std::string& damage) {
    const Values values = SqliteStore::Salvage(file.string()).value_or(Values{});
    const std::optional<std::filesystem::path> copy = SetAside(file);
    if (!copy) return nullptr;
    SqliteStore::Failure failure;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file.string(), &failure);
    if (!store || !store->Write(EntriesOf(values))) return nullptr;
    store->notice = PlainStore::Notice::Repaired;
    engine::LogWarning(
        "storage: \"{}\": {}; kept it as \"{}\" and went on with the {} values that could be "
        "read",
        file.c_str(), damage.c_str(), copy->c_str(), values.size());
    return store;
}

// Why files cannot be made in dir, as the system says it; empty when they can. SQLite's own
// answer is about its last attempt, which for a folder is often the read-only retry.
std::string FolderRefusal(const std::string& dir) {
    std::string probe = (std::filesystem::path(dir) / ".write-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::string("the data folder cannot be written: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace

std::unique_ptr<PlainStore> OpenStoreOrMemory(const std::string& dataDir) {
    // A folder that cannot be made shows up as a failed open just below.
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    const std::filesystem::path file = std::filesystem::path(dataDir) / "preferences.db";
    SqliteStore::Failure failure;
    if (std::unique_ptr<SqliteStore> store = SqliteStore::Open(file.string(), &failure))
        return store;
    if (failure.kind == SqliteStore::Refusal::Damaged) {
        if (std::unique_ptr<PlainStore> repaired = Repair(file, failure.reason)) return repaired;
    } else if (std::string folder = FolderRefusal(dataDir); !folder.empty()) {
        failure.reason += "; " + folder;
    }
    // What the player has is still worth playing with, even where it cannot be kept.
    if (failure.kind == SqliteStore::Refusal::ReadOnly ||
        failure.kind == SqliteStore::Refusal::Damaged) {
        if (std::optional<Values> values = SqliteStore::Salvage(file.string())) {
            engine::LogError(
                "storage: \"{}\": {}; the game plays on the {} values read from it and nothing "
                "will be saved",
                file.c_str(), failure.reason.c_str(), values->size());
            return MemoryWith(*values);
        }
    }
    engine::LogError(
        "storage: cannot keep progress in the data folder \"{}\" (\"{}\": {}); the game runs "
        "on a memory store and nothing will be saved",
        dataDir.c_str(), file.c_str(), failure.reason.c_str());
    return MemoryWith({});
}

}  // namespace engine
