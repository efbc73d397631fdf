// The queued store: reads from memory, one commit per action, retries off the main thread.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ScratchDir.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/QueuedStore.h"
#include "engine/storage/SqliteStore.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A backend that records every commit and can be told to refuse them, as a disk that is
// locked or failing would. The committer calls it from its own thread.
class FlakyStore : public MemoryStore {
public:
    // Counts the attempt before deciding, so refused commits show in attempts but not in commits.
    // The lock is held across the base class's Write, so the record and the stored values change
    // together.
    bool Write(std::span<const StoreEntry> entries) override {
        std::lock_guard lock(mutex);
        ++attempts;
        if (refuse) return false;
        commits.emplace_back(entries.begin(), entries.end());
        return MemoryStore::Write(entries);
    }
    // Returns a copy made under the lock, so a test can go through it while the committer adds
    // more.
    std::vector<std::vector<StoreEntry>> Commits() {
        std::lock_guard lock(mutex);
        return commits;
    }
    // Takes the same mutex as Write, because the committer may be changing the values at this
    // moment.
    std::optional<StoredValue> Stored(std::string_view key) {
        std::lock_guard lock(mutex);
        return Get(key);
    }

    // Guards commits and the values in the base class. The two atomics are set and read by the
    // tests without it.
    std::mutex mutex;
    std::atomic<bool> refuse{false};
    std::atomic<int> attempts{0};
    std::vector<std::vector<StoreEntry>> commits;
};

// Keeps a plain pointer to the backend, taken before its ownership moves into the queue. It stays
// valid as long as store exists, including after store->Close().
struct Queued {
    explicit Queued(QueuedStore::Committer committer = QueuedStore::Committer::Thread) {
        auto flaky = std::make_unique<FlakyStore>();
        backend = flaky.get();
        store = std::make_unique<QueuedStore>(std::move(flaky), committer);
    }
    FlakyStore* backend;
    std::unique_ptr<QueuedStore> store;
};

const QueuedStore::Committer kCommitters[] = {QueuedStore::Committer::Thread,
                                              QueuedStore::Committer::EndOfFrame};

class QueuedStoreTest : public testing::TestWithParam<QueuedStore::Committer> {};

INSTANTIATE_TEST_SUITE_P(Committers, QueuedStoreTest, testing::ValuesIn(kCommitters),
                         [](const auto& info) {
                             return info.param == QueuedStore::Committer::Thread ? "Thread"
                                                                                 : "EndOfFrame";
                         });

// Five changes touch three keys. The score goes 12 then 20, Boost_2 is set and then deleted, and
// ContinueData is set once, so the commit has three entries. The deletion still counts as one,
// because the backend may hold an older value.
TEST_P(QueuedStoreTest, ATurnReachesTheBackendAsOneCommitAndReadsSeeItAtOnce) {
    Queued q(GetParam());
    q.store->BeginTurn();
    q.store->SetInt("CURRENT_SCORE", 12);
    q.store->BeginTurn();  // a popup's action inside the move
    q.store->SetInt("Boost_2", 4);
    q.store->EndTurn();
    q.store->SetInt("CURRENT_SCORE", 20);
    q.store->SetText("ContinueData", "2,4,0,0,0,0,0,0,0,0,0,0,0,0,0,8");
    q.store->Delete("Boost_2");
    EXPECT_EQ(q.store->GetInt("CURRENT_SCORE"), 20);
    EXPECT_FALSE(q.store->Has("Boost_2"));

    // Flush succeeds while a turn is open: it does not wait for changes that are not yet due. The
    // inner EndTurn has closed only the inner turn.
    ASSERT_TRUE(q.store->Flush(5s));
    EXPECT_TRUE(q.backend->Commits().empty()) << "an open turn was committed";
    q.store->EndTurn();
    ASSERT_TRUE(q.store->Flush(5s));

    const auto commits = q.backend->Commits();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].size(), 3u) << "each key once, with its last change";
    EXPECT_EQ(q.backend->Stored("CURRENT_SCORE"), StoredValue::Int(20));
    EXPECT_EQ(q.backend->Stored("Boost_2"), std::nullopt);
    EXPECT_TRUE(q.backend->Stored("ContinueData").has_value());
}

TEST_P(QueuedStoreTest, FailedCommitsAreRetriedAndReportedUntilTheyLand) {
    Queued q(GetParam());
    // Shorter than the 100 ms flush below, so the failure has lasted long enough to be reported
    // when Flush gives up.
    q.store->failureGrace = 20ms;
    q.backend->refuse = true;
    q.store->SetInt("CURRENT_SCORE", 8);
    q.store->SetInt("BEST_SCORE_STAGE1", 8);
    // Still readable, and the main thread carries on while the committer retries.
    EXPECT_EQ(q.store->GetInt("CURRENT_SCORE"), 8);
    EXPECT_FALSE(q.store->Flush(100ms));
    EXPECT_TRUE(q.store->Failing());
    // A second attempt proves that the committer retries by itself, with no new write to trigger
    // it.
    EXPECT_GE(q.backend->attempts.load(), 2);

    // Changes a key whose earlier value is still waiting. The newer 16 must land, and the
    // untouched best score from the refused commit must come along.
    q.store->SetInt("CURRENT_SCORE", 16);
    q.backend->refuse = false;
    ASSERT_TRUE(q.store->Flush(5s));
    EXPECT_FALSE(q.store->Failing());
    EXPECT_EQ(q.backend->Stored("CURRENT_SCORE"), StoredValue::Int(16));
    EXPECT_EQ(q.backend->Stored("BEST_SCORE_STAGE1"), StoredValue::Int(8));
}

TEST_P(QueuedStoreTest, ClosingCommitsWhatIsQueuedAndThenRefusesWrites) {
    Queued q(GetParam());
    q.store->SetInt("Boost_1", 7);
    // This turn is left open on purpose: Close has to commit its change as well.
    q.store->BeginTurn();
    q.store->SetInt("Boost_3", 2);
    q.store->Close();
    EXPECT_EQ(q.backend->Stored("Boost_1"), std::nullopt) << "the backend is closed";
    const auto commits = q.backend->Commits();
    size_t entries = 0;
    // Adds up entries instead of commits, because the threaded committer may have stored Boost_1
    // before Close and then needs a second commit for Boost_3.
    for (const auto& c : commits) entries += c.size();
    EXPECT_EQ(entries, 2u);
    EXPECT_FALSE(q.store->SetInt("Boost_1", 1));
}

TEST(QueuedStoreEndOfFrame, CommitsOnlyWhenTheFrameEnds) {
    Queued q(QueuedStore::Committer::EndOfFrame);
    q.store->SetInt("Boost_1", 3);
    EXPECT_TRUE(q.backend->Commits().empty());
    // Until this call the write sits in the queue, so the check above needs no waiting and cannot
    // race.
    q.store->CommitPending();
    EXPECT_EQ(q.backend->Stored("Boost_1"), StoredValue::Int(3));
}

TEST(QueuedStoreOpening, ReadsEverythingTheBackendHeld) {
    auto memory = std::make_unique<MemoryStore>();
    // Written before the queue exists, so the reads below cannot be answered from anything queued.
    memory->SetInt("Boost_1", 7);
    memory->SetText("STAGE_CLEAR_DATA", "1,0,0");
    QueuedStore store(std::move(memory));
    EXPECT_EQ(store.GetInt("Boost_1"), 7);
    EXPECT_EQ(store.GetText("STAGE_CLEAR_DATA"), "1,0,0");
}

// Another program holding the database's write lock: the game keeps playing on its values and
// saves them once the lock is let go.
TEST(QueuedStoreOnSqlite, ALockHeldElsewhereDelaysTheCommitButLosesNothing) {
    ScratchDir dir;
    const std::string path = (dir.Path() / "preferences.db").string();
    {
        // The seed connection is closed by the end of this scope, before the other one asks for
        // the write lock.
        auto seed = SqliteStore::Open(path);
        ASSERT_NE(seed, nullptr);
        ASSERT_TRUE(seed->SetInt("Boost_1", 7));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto sqlite = SqliteStore::Open(path);
    ASSERT_NE(sqlite, nullptr) << "a locked database must still open";
    // A short wait for the lock lets each refused commit return quickly, so the committer can fail
    // and report within the 100 ms flush.
    sqlite->SetBusyTimeout(1);
    QueuedStore store(std::move(sqlite));
    store.failureGrace = 20ms;
    EXPECT_EQ(store.GetInt("Boost_1"), 7);
    store.SetInt("Boost_1", 6);
    EXPECT_FALSE(store.Flush(100ms));
    EXPECT_TRUE(store.Failing());

    // The other connection wrote nothing; its COMMIT merely lets the lock go.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(store.Flush(5s));
    EXPECT_FALSE(store.Failing());
    // Closed before reopening, so the 6 is read from the file by a new connection and not from the
    // queue's memory.
    store.Close();
    auto reopened = SqliteStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Boost_1"), 6);
}

// The game's door: a turn through the digest store is still one commit, digests included.
TEST(PlayerPrefsTurns, AnActionsValuesAndDigestsCommitTogether) {
    auto flaky = std::make_unique<FlakyStore>();
    FlakyStore* backend = flaky.get();
    // PlayerPrefs is global, so this test must close it at the end. The backend pointer is used
    // only before that.
    PlayerPrefs::Open(std::move(flaky), "turn-secret");
    {
        // The turn lasts as long as this object: it ends at the closing brace, before Flush.
        StoreTurn turn;
        PlayerPrefs::SetInt("CURRENT_SCORE", 4);
        PlayerPrefs::SetInt("BEST_SCORE_STAGE1", 4);
        PlayerPrefs::SetString("ContinueData", "4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2");
        EXPECT_EQ(PlayerPrefs::GetInt("BEST_SCORE_STAGE1"), 4);
    }
    ASSERT_TRUE(PlayerPrefs::Flush());
    const auto commits = backend->Commits();
    ASSERT_EQ(commits.size(), 1u);
    // Three values and a digest for each make six entries.
    EXPECT_EQ(commits[0].size(), 6u);
    PlayerPrefs::Close();
}

}  // namespace
