// Memory in front, a committer behind: the queued store.
#include "engine/storage/QueuedStore.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build without pthreads cannot start a thread, so every queued store there commits at
// the end of the frame.
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

constexpr std::chrono::milliseconds kFirstBackoff{5};
constexpr std::chrono::milliseconds kMaxBackoff{1000};

}  // namespace

QueuedStore::Committer QueuedStore::DefaultCommitter() {
    return kHaveThreads ? Committer::Thread : Committer::EndOfFrame;
}

QueuedStore::QueuedStore(std::unique_ptr<PlainStore> backend, Committer committer)
    : backend_(std::move(backend)), committer_(kHaveThreads ? committer : Committer::EndOfFrame) {
    // Loaded before the thread starts, so the backend is not read here while the committer writes
    // to it.
    if (backend_) values_ = backend_->ReadAll();
    if (committer_ == Committer::Thread) thread_ = std::thread([this] { Run(); });
}

QueuedStore::~QueuedStore() { Close(); }

std::optional<StoredValue> QueuedStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool QueuedStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::map<std::string, StoredValue, std::less<>> QueuedStore::ReadAll() const { return values_; }

bool QueuedStore::Write(std::span<const StoreEntry> entries) {
    if (closed_) return false;
    Changes changes;
    // Inside a turn the changes gather in turn_, out of the committer's reach, while values_
    // changes at once so that reads see them.
    Changes& into = turnDepth_ > 0 ? turn_ : changes;
    for (const StoreEntry& e : entries) {
        if (e.value)
            values_.insert_or_assign(e.key, *e.value);
        else
            values_.erase(e.key);
        // A deletion is recorded as a key with no value, so the backend learns of it too. A key
        // written twice in a turn, 10 and then 20, leaves only 20.
        into.insert_or_assign(e.key, e.value);
    }
    if (turnDepth_ == 0) Hand(changes);
    return true;
}

void QueuedStore::BeginTurn() { ++turnDepth_; }

void QueuedStore::EndTurn() {
    // An EndTurn without an open turn is ignored, as happens when Close has ended the turn first.
    if (turnDepth_ == 0) return;
    // After two BeginTurns the first EndTurn brings the depth to 1 and hands over nothing; the
    // second brings it to 0 and hands over everything.
    if (--turnDepth_ == 0 && !turn_.empty()) Hand(turn_);
}

// Later changes of a key replace earlier ones; a deletion is a change like any other.
void QueuedStore::Fold(Changes& into, Changes& newer) {
    // Either way newer ends up empty, so a change moved on is not committed a second time from its
    // old place.
    if (into.empty()) {
        into.swap(newer);
        return;
    }
    for (auto& [key, value] : newer) into.insert_or_assign(key, std::move(value));
    newer.clear();
}

void QueuedStore::Hand(Changes& changes) {
    {
        std::lock_guard lock(mutex_);
        Fold(pending_, changes);
    }
    changes.clear();
    wake_.notify_one();
}

bool QueuedStore::CommitInflight() {
    // Without a backend each attempt counts as failed, so values stay readable in memory and
    // Failing() turns true in time.
    if (!backend_) return false;
    std::vector<StoreEntry> entries;
    entries.reserve(inflight_.size());
    // The entries are copies, because inflight_ must still hold the changes for a retry if the
    // write fails.
    for (const auto& [key, value] : inflight_) entries.push_back({key, value});
    return backend_->Write(entries);
}

// With the lock held: the outcome of one attempt, and when to try again.
void QueuedStore::AfterCommit(bool ok) {
    committing_ = false;
    const Clock::time_point now = Clock::now();
    if (ok) {
        inflight_.clear();
        if (failingSince_) engine::LogInfo("storage: progress is being saved again");
        failingSince_.reset();
        failing_.store(false, std::memory_order_relaxed);
        backoff_ = std::chrono::milliseconds(0);
        idle_.notify_all();
        return;
    }
    if (!failingSince_) {
        failingSince_ = now;
        engine::LogWarning("storage: cannot save progress; trying again");
    }
    // The first failure only starts the clock. With a grace of 5000 ms, the flag goes up at the
    // first failed attempt made at least that long afterwards.
    if (now - *failingSince_ >= failureGrace) failing_.store(true, std::memory_order_relaxed);
    // From 0 the clamp gives 5 ms, then each failure doubles it: 10, 20, 40 and so on to 640,
    // after which it stays at 1000.
    backoff_ = std::clamp(backoff_ * 2, kFirstBackoff, kMaxBackoff);
    retryAt_ = now + backoff_;
}

// The committer thread's loop. When asked to stop it still commits what is queued, and gives up at
// the first failure.
void QueuedStore::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !pending_.empty() || !inflight_.empty(); });
        if (pending_.empty() && inflight_.empty()) break;
        const bool ok = CommitOnce(lock);
        if (!ok) {
            if (stop_) break;
            // Only stop_ ends the pause early; new writes wait in pending_ and join the next
            // attempt.
            wake_.wait_until(lock, retryAt_, [&] { return stop_; });
        }
    }
    idle_.notify_all();
}

void QueuedStore::CommitPending() {
    if (committer_ != Committer::EndOfFrame) return;
    std::unique_lock lock(mutex_);
    if (pending_.empty() && inflight_.empty()) return;
    // inflight_ still holds changes here only after a failed attempt, so the pause applies to
    // retries while fresh changes are committed at once.
    if (!inflight_.empty() && Clock::now() < retryAt_) return;
    CommitOnce(lock);
}

bool QueuedStore::CommitOnce(std::unique_lock<std::mutex>& lock) {
    // Changes from a failed attempt are still in inflight_, and newer ones are laid over them: a
    // failed score of 10 followed by 20 is retried as 20.
    Fold(inflight_, pending_);
    committing_ = true;
    // The database is written without the lock, so the game's writes never wait for it.
    lock.unlock();
    // Only the committer changes inflight_, so it can be read without the lock while Hand goes on
    // filling pending_.
    const bool ok = CommitInflight();
    if (ok && onCommitted) onCommitted();
    lock.lock();
    AfterCommit(ok);
    return ok;
}

// Covers only what was handed over: writes held in an open turn are in neither map, so they do not
// delay it.
bool QueuedStore::Flush(std::chrono::milliseconds timeout) {
    const Clock::time_point until = Clock::now() + timeout;
    if (committer_ == Committer::EndOfFrame) {
        while (true) {
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty() && inflight_.empty()) return true;
                if (Clock::now() >= until) return false;
                // Drops the retry pause, so that each pass makes a real attempt until the time is
                // up.
                retryAt_ = std::min(retryAt_, Clock::now());
            }
            CommitPending();
        }
    }
    std::unique_lock lock(mutex_);
    return idle_.wait_until(lock, until,
                            [&] { return pending_.empty() && inflight_.empty() && !committing_; });
}

void QueuedStore::Close() {
    if (closed_) return;
    // An action left open (a scene torn down mid-move) is kept rather than lost: all of it
    // is in memory, so it is as whole as it got.
    turnDepth_ = 0;
    if (!turn_.empty()) Hand(turn_);
    // Set after the open turn is handed over and before the wait, so that no later Write adds to
    // what is being flushed.
    closed_ = true;
    if (!Flush(closeWait))
        engine::LogError("storage: the last changes could not be saved before closing");
    {
        std::lock_guard lock(mutex_);
        // Changed under the lock, so the thread cannot miss it between checking its condition and
        // going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    // The thread may still be inside a backend write, so it must finish before the backend is
    // closed.
    if (thread_.joinable()) thread_.join();
    if (backend_) backend_->Close();
    values_.clear();
}

}  // namespace engine
