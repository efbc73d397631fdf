// A damaged store file: found at opening, kept aside, and what can still be read goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ScratchDir.h"
#include "engine/storage/DigestStore.h"
#include "engine/storage/SqliteStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string KeyOf(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "row%05d", i);
    return key;
}

class DamagedStoreTest : public testing::Test {
protected:
    fs::path File() const { return dir.Path() / "preferences.db"; }

    std::pair<std::unique_ptr<PlainStore>, std::string> Open() {
        testing::internal::CaptureStderr();
        auto store = OpenStoreOrMemory(dir.Path().string());
        return {std::move(store), testing::internal::GetCapturedStderr()};
    }

    // Runs sql on a file the way another program would.
    static void Exec(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    ScratchDir dir;
};

constexpr int kRows = 3000;
constexpr size_t kPage = 4096;

TEST_F(DamagedStoreTest, GarbageInAPageCostsOnlyTheRowsOnIt) {
    {
        auto [store, err] = Open();
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << err;
        DigestStore digests(*store, "secret");
        ASSERT_TRUE(digests.SetInt("Boost_1", 7));
        for (int i = 0; i < kRows; ++i)
            ASSERT_TRUE(store->SetText(KeyOf(i), "value of " + KeyOf(i)));
    }
    // Closing folded the log into the file; a page in its middle is a leaf of rows.
    std::string bytes = Bytes(File());
    ASSERT_GT(bytes.size(), 20 * kPage);
    const size_t page = bytes.size() / kPage / 2;
    for (size_t i = 0; i < kPage; ++i) bytes[page * kPage + i] = static_cast<char>(0xA5 ^ i);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;

    auto [store, err] = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << err;
    EXPECT_EQ(store->notice, PlainStore::Notice::Repaired);
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(Bytes(dir.Path() / "preferences.db.damaged-1"), bytes);

    // Rows before and after the damaged page are back, each with its own value; the digest
    // store still trusts what it wrote.
    EXPECT_EQ(DigestStore(*store, "secret").GetInt("Boost_1"), 7);
    const auto values = store->ReadAll();
    int kept = 0;
    for (int i = 0; i < kRows; ++i) {
        const auto it = values.find(KeyOf(i));
        if (it == values.end()) continue;
        ++kept;
        EXPECT_EQ(it->second.text, "value of " + KeyOf(i));
    }
    EXPECT_LT(kept, kRows);
    EXPECT_GT(kept, kRows * 9 / 10);
    EXPECT_TRUE(values.contains(KeyOf(0)));
    EXPECT_TRUE(values.contains(KeyOf(kRows - 1)));

    // The fresh file is sound and keeps what is written next.
    ASSERT_TRUE(store->SetInt("Boost_2", 3));
    store.reset();
    auto [again, err2] = Open();
    EXPECT_EQ(err2, "");
    EXPECT_EQ(again->notice, PlainStore::Notice::None);
    EXPECT_EQ(again->GetInt("Boost_2"), 3);
}

// Tables that are not the store's are refused before anything changes the file (the journal
// mode is written into its header), and rows under the store's column names are kept.
TEST_F(DamagedStoreTest, AFileOfAnotherLayoutIsKeptAsItWas) {
    struct Case {
        const char* name;
        const char* sql;
        int kept;
    };
    const Case cases[] = {
        {"prefs without kinds",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('a', 1);", 0},
        {"prefs with a rowid and an extra column",
         "CREATE TABLE prefs (note, key TEXT, kind INTEGER, value);"
         "INSERT INTO prefs VALUES ('x', 'Boost_1', 0, 7), ('y', 'LANGUAGE_TYPE', 1, 'Korean');",
         2},
        {"another program's tables", "CREATE TABLE scores (name, points);", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        fs::remove(File());
        Exec(File(), c.sql);
        const std::string before = Bytes(File());
        ASSERT_EQ(before[18], 1) << "the fixture is meant to be in rollback mode";

        auto [store, err] = Open();
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << err;
        EXPECT_EQ(store->notice, PlainStore::Notice::Repaired);
        const fs::path copy = dir.Path() / ("preferences.db.damaged-" + std::to_string(n));
        EXPECT_NE(err.find(copy.string()), std::string::npos) << err;
        EXPECT_EQ(Bytes(copy), before);
        EXPECT_EQ(static_cast<int>(store->ReadAll().size()), c.kept);
        if (c.kept) {
            EXPECT_EQ(store->GetInt("Boost_1"), 7);
            EXPECT_EQ(store->GetText("LANGUAGE_TYPE"), "Korean");
        }
        EXPECT_TRUE(store->SetInt("Boost_3", 1));
    }
}

}  // namespace
