// The plain store backends: typed values, all-or-nothing writes, and what outlives the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "PermissionsHold.h"
#include "ScratchDir.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so comparisons with an earlier copy are byte for byte. A file that cannot be
// opened yields an empty string, the same as an empty file.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Counts newline characters, so a last line without its newline is not counted: "a\nb" gives 1.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// How messages name a path. Built by appending: g++ 12 warns falsely on "\"" + s + "\"".
std::string Quoted(const std::string& s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

// Has the signature Backend::open wants: it takes the test's folder and picks the file name inside
// it.
std::unique_ptr<PlainStore> OpenSqlite(const fs::path& dir) {
    return SqliteStore::Open((dir / "prefs.db").string());
}

// The parameter of PlainStoreTest. The name ends up in the test names, and open receives a fresh
// folder that a backend is free to ignore.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PlainStore>(const fs::path&)> open;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const Backend& backend, std::ostream* os) { *os << backend.name; }

const Backend kBackends[] = {
    {"Memory",
     [](const fs::path&) -> std::unique_ptr<PlainStore> {
         return std::make_unique<MemoryStore>();
     }},
    {"Sqlite", OpenSqlite},
};

struct Sample {
    std::string key;
    StoredValue value;
};

// Values at the edges of what the game stores: extremes, empty text, UTF-8, an embedded
// NUL, a picture-sized text.
std::vector<Sample> Samples() {
    // The keys must stay distinct, because the tests write the whole list before reading any of it
    // back. "a\0b" needs its explicit length 3: built from the bare literal, the string would stop
    // at the NUL and hold just "a". In the last key the hex escape ends before the z, which is no
    // hex digit, so the key is one control character followed by "zero#hmac".
    return {
        {"zero", StoredValue::Int(0)},
        {"minus one", StoredValue::Int(-1)},
        {"lowest", StoredValue::Int(INT64_MIN)},
        {"highest", StoredValue::Int(INT64_MAX)},
        {"empty text", StoredValue::Text("")},
        {"utf8", StoredValue::Text("Hà Nội, 東京, กรุงเทพ")},
        {"nul inside", StoredValue::Text(std::string("a\0b", 3))},
        {"picture", StoredValue::Text(std::string(300000, 'Q'))},
        {"", StoredValue::Text("under the empty key")},
        {"\x1fzero#hmac", StoredValue::Text("a key with a control character")},
    };
}

class PlainStoreTest : public testing::TestWithParam<Backend> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use store without
    // checking it for null.
    void SetUp() override {
        store = GetParam().open(dir.Path());
        ASSERT_NE(store, nullptr);
    }

    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while the folder with its file is still there.
    ScratchDir dir;
    std::unique_ptr<PlainStore> store;
};

TEST_P(PlainStoreTest, EveryValueReadsBackWithItsKind) {
    // Everything is written before anything is read, so a write that disturbed another sample's
    // key would show up in the second loop.
    for (const Sample& s : Samples())
        ASSERT_TRUE(store->Write(std::vector{StoreEntry{s.key, s.value}}));
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(store->Has(s.key));
        EXPECT_EQ(store->Get(s.key), s.value);
    }
    // Keys match exactly: neither another case nor a trailing space finds the sample "zero".
    EXPECT_FALSE(store->Has("Zero"));
    EXPECT_FALSE(store->Has("zero "));
}

TEST_P(PlainStoreTest, ConveniencesDoNotCrossKinds) {
    ASSERT_TRUE(store->SetInt("n", 42));
    ASSERT_TRUE(store->SetText("t", "42"));
    EXPECT_EQ(store->GetInt("n", -1), 42);
    EXPECT_EQ(store->GetText("t", "def"), "42");
    // A value of the other kind counts as missing and gives the caller's default. The text "42" is
    // not parsed into a number even though it could be.
    EXPECT_EQ(store->GetText("n", "def"), "def");
    EXPECT_EQ(store->GetInt("t", -1), -1);
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetText("missing"), "");
}

// The kind changes in both directions, number to text and back, so a backend that kept the first
// kind of a key would fail one of the two checks.
TEST_P(PlainStoreTest, RewritingAKeyReplacesValueAndKind) {
    ASSERT_TRUE(store->SetInt("k", 7));
    ASSERT_TRUE(store->SetText("k", "seven"));
    EXPECT_EQ(store->Get("k"), StoredValue::Text("seven"));
    ASSERT_TRUE(store->SetInt("k", 8));
    EXPECT_EQ(store->Get("k"), StoredValue::Int(8));
}

TEST_P(PlainStoreTest, OneWriteAppliesItsEntriesInOrder) {
    ASSERT_TRUE(store->SetText("old", "gone soon"));
    // An entry with nullopt is a deletion. Applied in order, "a" goes 1 then 2 and ends at 2, and
    // "b" is written and then removed by the same batch. Deleting "never there" has nothing to
    // remove and must not make the whole write fail.
    const std::vector<StoreEntry> entries{
        {"a", StoredValue::Int(1)}, {"b", StoredValue::Text("x")}, {"a", StoredValue::Int(2)},
        {"b", std::nullopt},        {"old", std::nullopt},         {"never there", std::nullopt},
    };
    ASSERT_TRUE(store->Write(entries));
    EXPECT_EQ(store->Get("a"), StoredValue::Int(2));
    EXPECT_FALSE(store->Has("b"));
    EXPECT_FALSE(store->Has("old"));
    EXPECT_FALSE(store->Has("never there"));
}

TEST_P(PlainStoreTest, DeleteRemovesTheKey) {
    ASSERT_TRUE(store->SetInt("k", 1));
    ASSERT_TRUE(store->Delete("k"));
    EXPECT_FALSE(store->Has("k"));
    EXPECT_EQ(store->Get("k"), std::nullopt);
    // Success means that the key is gone afterwards, not that there was something to remove, so a
    // second delete also returns true.
    EXPECT_TRUE(store->Delete("k"));
}

TEST_P(PlainStoreTest, ClosedStoreKeepsNothingNew) {
    ASSERT_TRUE(store->SetInt("k", 1));
    // After Close the store answers as if it were empty: even the 1 written before is no longer
    // readable, and writes report failure instead of being dropped silently.
    store->Close();
    EXPECT_FALSE(store->SetInt("k", 2));
    EXPECT_FALSE(store->Has("k"));
    EXPECT_EQ(store->Get("k"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Backends, PlainStoreTest, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, which limits what Backend::name may
                             // hold.
                             return std::string(info.param.name);
                         });

// Holds just the folder and the path. The tests open the file themselves, since they need it more
// than once, from a child process, or filled with something else first.
class SqliteStoreTest : public testing::Test {
protected:
    fs::path File() const { return dir.Path() / "prefs.db"; }

    ScratchDir dir;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys this store before the file is opened again, so the second one
        // can only know what reached the file.
        auto store = SqliteStore::Open(File().string());
        ASSERT_NE(store, nullptr);
        for (const Sample& s : Samples())
            ASSERT_TRUE(store->Write(std::vector{StoreEntry{s.key, s.value}}));
        // A deletion has to outlive the store just as a value does, so one sample is removed and
        // looked for after reopening.
        ASSERT_TRUE(store->Delete("zero"));
    }
    auto reopened = SqliteStore::Open(File().string());
    ASSERT_NE(reopened, nullptr);
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.key);
        if (s.key == "zero") {
            EXPECT_FALSE(reopened->Has(s.key));
        } else {
            EXPECT_EQ(reopened->Get(s.key), s.value);
        }
    }
}

TEST_F(SqliteStoreTest, AWriteThatReturnedSurvivesSigkill) {
    // The child shares the path but opens its own connection after the fork, because an SQLite
    // connection must not be carried across one.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = SqliteStore::Open(File().string());
        // The child leaves with _exit, so it runs neither the fixture's destructors nor the
        // parent's exit handlers. The codes tell the parent what went wrong: 2 for opening, 3 for
        // a write, 4 for surviving the kill.
        if (!store) _exit(2);
        for (int i = 0; i < 100; ++i) {
            if (!store->SetInt("turn", i)) _exit(3);
        }
        const std::vector<StoreEntry> last{{"Boost_1", StoredValue::Int(4)},
                                           {"note", StoredValue::Text("last")}};
        if (!store->Write(last)) _exit(3);
        // SIGKILL cannot be caught, so no destructor and no Close gets a chance to finish the
        // work. What the parent finds was stored by the time Write returned.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = SqliteStore::Open(File().string());
    ASSERT_NE(store, nullptr);
    // The loop stops after writing 99. The default of -1 tells a lost value apart from an older
    // one.
    EXPECT_EQ(store->GetInt("turn", -1), 99);
    EXPECT_EQ(store->GetInt("Boost_1", -1), 4);
    EXPECT_EQ(store->GetText("note"), "last");
}

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    const std::string junk = "these are not the bytes of a database\n";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Open looks at it.
    std::ofstream(File(), std::ios::binary) << junk;
    testing::internal::CaptureStderr();
    EXPECT_EQ(SqliteStore::Open(File().string()), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(File().string()), std::string::npos) << err;
    EXPECT_EQ(ReadAll(File()), junk);
}

class OpenStoreOrMemoryTest : public testing::Test {
protected:
    // The store for dataDir and what was said on stderr while opening it.
    std::pair<std::unique_ptr<PlainStore>, std::string> OpenIn(const fs::path& dataDir) {
        // Capturing covers the opening alone; anything the store prints later goes to the real
        // stderr. Braced initialisers are evaluated left to right, so the pair is built from the
        // store first and the captured text second.
        testing::internal::CaptureStderr();
        auto store = OpenStoreOrMemory(dataDir.string());
        return {std::move(store), testing::internal::GetCapturedStderr()};
    }

    // The one line OpenStoreOrMemory adds after the store's own report.
    static std::string LastLine(const std::string& err) {
        // Steps over the final newline before searching backwards. For "a\nb\n", end is 3, the
        // search starts at 2 and finds the newline at 1, and the result is "b\n". With a single
        // line nothing is found and the whole text is returned; empty input stays empty.
        const size_t end = err.empty() ? 0 : err.size() - 1;
        const size_t start = err.rfind('\n', end == 0 ? 0 : end - 1);
        return err.substr(start == std::string::npos ? 0 : start + 1);
    }

    // The ASSERT needs a void function and returns only from this helper, so a caller with further
    // steps would carry on after a failure.
    void ExpectMemoryFallback(const fs::path& dataDir) {
        auto [store, err] = OpenIn(dataDir);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        const std::string line = LastLine(err);
        EXPECT_NE(line.find(Quoted(dataDir.string())), std::string::npos) << err;
        EXPECT_NE(line.find("memory store"), std::string::npos) << err;
        EXPECT_TRUE(store->SetInt("Boost_1", 5));
        EXPECT_EQ(store->GetInt("Boost_1"), 5);
    }

    ScratchDir dir;
};

TEST_F(OpenStoreOrMemoryTest, MakesAMissingDataFolderAndKeepsValuesThere) {
    // Both "share" and "tilerise" are missing, so making only the last folder would not be enough.
    const fs::path dataDir = dir.Path() / "share" / "tilerise";
    {
        auto [store, err] = OpenIn(dataDir);
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        // Creating the folder and the database is ordinary work and must not print anything.
        EXPECT_EQ(err, "");
        ASSERT_TRUE(store->SetText("LANGUAGE_TYPE", "Korean"));
    }
    EXPECT_TRUE(fs::exists(dataDir / "preferences.db"));
    auto [store, err] = OpenIn(dataDir);
    EXPECT_EQ(store->GetText("LANGUAGE_TYPE"), "Korean");
}

TEST_F(OpenStoreOrMemoryTest, FallsBackToMemoryWhenTheFolderCannotExist) {
    // A regular file where a folder should be stops everyone, root included.
    std::ofstream(dir.Path() / "file") << "x";
    ExpectMemoryFallback(dir.Path() / "file" / "tilerise");
}

// A data folder or file that cannot be written still holds the player's progress: the game
// plays on a memory copy of it, says once that nothing is saved, and names the real cause.
TEST_F(OpenStoreOrMemoryTest, PlaysOnTheValuesOfAReadOnlyFolderOrFile) {
    // Read and execute keep the folder open for listing and for reaching files in it, while
    // creating or removing entries is refused.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    // The name is also used as the case's folder name, so names must differ for the cases not to
    // share a database.
    struct Case {
        const char* name;
        bool makeDatabase;
        bool lockFolder;
        bool lockFile;
    };
    const Case cases[] = {
        {"empty read-only folder", false, true, false},
        {"database in a read-only folder", true, true, false},
        {"read-only database", true, false, true},
        {"read-only database in a read-only folder", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = dir.Path() / c.name;
        fs::create_directory(dataDir);
        if (c.makeDatabase) {
            // This store lives only to the end of the if block, so it is closed before the file is
            // copied into before and before anything is locked.
            auto made = OpenIn(dataDir).first;
            ASSERT_NE(dynamic_cast<SqliteStore*>(made.get()), nullptr);
            ASSERT_TRUE(made->SetInt("Boost_1", 7));
            ASSERT_TRUE(made->SetText("LANGUAGE_TYPE", "Korean"));
        }
        const fs::path file = dataDir / "preferences.db";
        const std::string before = c.makeDatabase ? ReadAll(file) : "";
        if (c.lockFile) fs::permissions(file, fs::perms::owner_read);
        if (c.lockFolder) fs::permissions(dataDir, readOnly);
        {
            // Declared ahead of the store and limited to this block: the store is opened, used and
            // destroyed under it, and the permissions are restored after it has ended.
            PermissionsHold hold;
            ASSERT_TRUE(hold.held()) << "cannot give up overriding permissions: " << hold.error();
            // The store must meet the lock as every user would, root included.
            const fs::path locked = c.lockFile ? file : dataDir / "probe";
            // Tries the lock itself first: an existing locked file is opened for writing,
            // otherwise a new file is created in the locked folder. If either worked, the checks
            // below would prove nothing about a store that cannot write.
            const int fd = open(locked.c_str(), O_WRONLY | O_CREAT, 0600);
            if (fd >= 0) close(fd);
            ASSERT_LT(fd, 0) << locked << " is writable although it is locked";

            auto [store, err] = OpenIn(dataDir);
            ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr) << err;
            EXPECT_EQ(store->notice, PlainStore::Notice::NotSaved);
            EXPECT_EQ(Lines(err), 1u) << err;
            EXPECT_NE(err.find(Quoted(file.string())), std::string::npos) << err;
            EXPECT_NE(err.find("nothing will be saved"), std::string::npos) << err;
            EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
            // "not an error" is SQLite's text for its OK code. Finding it would mean the message
            // was built from a result that no longer held the failure.
            EXPECT_EQ(err.find("not an error"), std::string::npos) << err;
            // With no database to copy, the memory store starts empty and the default comes back;
            // otherwise the 7 written before locking must be there.
            EXPECT_EQ(store->GetInt("Boost_1", -1), c.makeDatabase ? 7 : -1);
            EXPECT_EQ(store->GetText("LANGUAGE_TYPE"), c.makeDatabase ? "Korean" : "");
            // Play goes on in memory.
            EXPECT_TRUE(store->SetInt("Boost_1", 6));
            EXPECT_EQ(store->GetInt("Boost_1"), 6);
        }
        // The folder is unlocked first, since SQLite needs to create its journal beside the
        // database once this is opened for writing again.
        fs::permissions(dataDir, fs::perms::owner_all);
        if (c.makeDatabase) {
            EXPECT_EQ(ReadAll(file), before) << "the read-only file was changed";
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            auto reopened = OpenIn(dataDir).first;
            // Still 7: the 6 set during play stayed in memory and never reached the file.
            EXPECT_EQ(reopened->GetInt("Boost_1"), 7);
        }
    }
}

// A file that is no database at all is kept aside like a damaged one, and the game saves
// again into a fresh file.
TEST_F(OpenStoreOrMemoryTest, SetsAsideAFileThatIsNotADatabase) {
    const std::string junk = "not a database";
    std::ofstream(dir.Path() / "preferences.db", std::ios::binary) << junk;
    {
        auto [store, err] = OpenIn(dir.Path());
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << err;
        EXPECT_EQ(store->notice, PlainStore::Notice::Repaired);
        EXPECT_NE(err.find("preferences.db.damaged-1"), std::string::npos) << err;
        // This is the store's own ReadAll, which lists its entries, not the file helper at the
        // top.
        EXPECT_EQ(store->ReadAll().size(), 0u);
        ASSERT_TRUE(store->SetInt("Boost_1", 5));
    }
    EXPECT_EQ(ReadAll(dir.Path() / "preferences.db.damaged-1"), junk);
    // The second opening finds a good database, so the repair is reported once and not at every
    // start.
    auto [store, err] = OpenIn(dir.Path());
    EXPECT_EQ(err, "");
    EXPECT_EQ(store->notice, PlainStore::Notice::None);
    EXPECT_EQ(store->GetInt("Boost_1"), 5);
}

// Another program holding the write lock is no reason to play on a memory store: the
// stored progress is read, and the writes wait for the lock.
TEST_F(OpenStoreOrMemoryTest, ALockedDatabaseIsStillOpenedAndRead) {
    {
        auto [store, err] = OpenIn(dir.Path());
        ASSERT_TRUE(store->SetInt("Boost_1", 7));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "preferences.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. A zero busy
    // timeout makes it fail immediately if the lock is taken, rather than stall the test.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA busy_timeout = 0; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto [store, err] = OpenIn(dir.Path());
    // The lock covers exactly the opening. It is released before the first assertion, because a
    // failing ASSERT returns at once and would leave the other connection open.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << err;
    EXPECT_EQ(store->GetInt("Boost_1"), 7);
    EXPECT_EQ(store->ReadAll().size(), 1u);
}

}  // namespace
