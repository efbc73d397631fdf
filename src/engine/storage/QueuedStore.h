// The store the game talks to: reads from memory, writes committed off the main thread, one
// transaction per player action.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/storage/PlainStore.h"

namespace engine {

// A frame must never wait for the disk, and a player's action must reach the disk whole: a
// move writes its score at each merge and its board when the tiles have landed, and a kill
// in between must not keep one without the other. So this store keeps every value in memory
// (loaded from the backend when it opens) and answers reads from there, and hands writes to
// a committer. Between BeginTurn and EndTurn the writes are held back and handed over
// together at the end; the committer folds everything handed over since its last commit
// into one backend Write, so a commit holds whole actions only.
//
// The committer is a thread of its own, except where there are no threads (the browser build
// without pthreads), where CommitPending runs it at the end of each frame. A commit that
// fails (another program holds the write lock, an I/O error) is retried with growing pauses;
// once it has failed for `failureGrace`, Failing() says so until a commit succeeds.
class QueuedStore : public PlainStore {
public:
    enum class Committer { Thread, EndOfFrame };
    // The committer the build can have: a thread where there are threads.
    static Committer DefaultCommitter();

    explicit QueuedStore(std::unique_ptr<PlainStore> backend,
                         Committer committer = DefaultCommitter());
    ~QueuedStore() override;
    QueuedStore(const QueuedStore&) = delete;
    QueuedStore& operator=(const QueuedStore&) = delete;

    std::optional<StoredValue> Get(std::string_view key) const override;
    bool Has(std::string_view key) const override;
    // Kept in memory at once; true unless the store is closed.
    bool Write(std::span<const StoreEntry> entries) override;
    std::map<std::string, StoredValue, std::less<>> ReadAll() const override;
    // Commits what is queued (waiting up to closeWait for a failing backend), then closes it.
    void Close() override;

    // One player's action. Turns nest; the outermost EndTurn hands the action over.
    void BeginTurn();
    void EndTurn();
    bool InTurn() const { return turnDepth_ > 0; }

    // The end-of-frame committer's step: one commit attempt when one is due. Does nothing
    // with a thread committer.
    void CommitPending();
    // Waits until everything handed over is committed, up to timeout; true when it is.
    bool Flush(std::chrono::milliseconds timeout);
    bool Failing() const { return failing_.load(std::memory_order_relaxed); }

    std::chrono::milliseconds failureGrace{5000};
    // Runs after each commit that landed, on the committer, before the next one can start
    // (tests that look at the disk between two commits).
    std::function<void()> onCommitted;
    std::chrono::milliseconds closeWait{3000};

private:
    using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;
    using Clock = std::chrono::steady_clock;

    static void Fold(Changes& into, Changes& newer);
    void Hand(Changes& changes);
    void Run();
    // One backend Write of inflight_; called with the lock not held.
    bool CommitInflight();
    // Folds what is pending into what is in flight and commits it, the lock held on both ends.
    bool CommitOnce(std::unique_lock<std::mutex>& lock);
    void AfterCommit(bool ok);

    std::unique_ptr<PlainStore> backend_;
    const Committer committer_;
    std::map<std::string, StoredValue, std::less<>> values_;
    Changes turn_;
    int turnDepth_ = 0;
    bool closed_ = false;

    // Shared with the committer.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Changes pending_;
    Changes inflight_;
    bool committing_ = false;
    bool stop_ = false;
    std::optional<Clock::time_point> failingSince_;
    Clock::time_point retryAt_{};
    std::chrono::milliseconds backoff_{0};
    std::atomic<bool> failing_{false};
    std::thread thread_;
};

}  // namespace engine
