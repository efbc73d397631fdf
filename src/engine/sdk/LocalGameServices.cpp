/*
 * Acts as a games platform on the device itself: sign-in, achievements, leaderboards and saved
 * games, kept as files in one folder, or in memory when the folder name is empty. Calls from the
 * game land in one Platform object, whose state belongs to the main thread. File work goes to
 * FileWorker as a job that uses values captured when it was posted and returns an answer; Platform
 * delivers the answers in its frame update, and they carry the results back into the shared state.
 * Activate chooses the folder and starts afresh, and saved games need a finished sign-in first.
 */
#include "engine/sdk/LocalGameServices.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TILERISE_SERVICES_THREAD 0
#else
#define TILERISE_SERVICES_THREAD 1
#endif

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Above every canvas of the game and its banner; level with a full-screen ad, which never
// shows at the same time.
constexpr int kScreenSortingOrder = 30000;
// Records are written at most this often while scores keep rising.
constexpr int64_t kRecordWriteFrames = 60;
// A saved game larger than this is not one of ours.
constexpr uintmax_t kMaxSavedGameBytes = 1 << 20;

// A job's work runs off the main thread and returns the answer the main thread runs.
using Answer = std::function<void()>;
using Work = std::function<Answer()>;

// One worker thread for the platform's files, so the frame never waits on the disk; where
// there are no threads the work runs at the start of the next frame instead.
class FileWorker {
public:
    ~FileWorker() { Stop(); }

    // Jobs run one at a time in the order posted, and callers lean on that: two writes of one file
    // cannot overlap, and a read posted after a write finds what it wrote.
    void Post(Work work) {
        std::lock_guard lock(mutex_);
        ++pending_;
#if TILERISE_SERVICES_THREAD
        // The thread starts with the first job, and again with the first job after a Stop. stop_
        // has to be cleared before that: a new Run that found it set would leave once the queue
        // was empty, and since a finished thread stays joinable, later jobs would wait for good.
        if (!thread_.joinable()) {
            stop_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        jobs_.push_back(std::move(work));
        wake_.notify_one();
#else
        jobs_.push_back(std::move(work));
#endif
    }

    // Main thread: the answers of the jobs finished so far.
    void Deliver() {
#if !TILERISE_SERVICES_THREAD
        RunQueued();
#endif
        // The answers are swapped out and run without the lock, since an answer may call into the
        // game and from there into Post, which takes the same mutex and would deadlock. New
        // answers land in answers_, so the vector being walked does not change.
        std::vector<Answer> answers;
        {
            std::lock_guard lock(mutex_);
            answers.swap(answers_);
        }
        for (Answer& a : answers)
            if (a) a();
    }

    // Main thread: waits for every job posted so far and delivers their answers.
    void Drain() {
#if TILERISE_SERVICES_THREAD
        // Run stores an answer and lowers pending_ under one lock, so at zero the answers of all
        // finished jobs are there for Deliver. Jobs that those answers post in turn are not waited
        // for.
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_ == 0; });
        lock.unlock();
#endif
        Deliver();
    }

    // Drops answers that were not delivered, so a caller that needs them calls Drain first. The
    // lock is released before the join because Run needs the mutex to see stop_ and finish.
    void Stop() {
#if TILERISE_SERVICES_THREAD
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
#endif
        jobs_.clear();
        answers_.clear();
        pending_ = 0;
    }

private:
#if TILERISE_SERVICES_THREAD
    // Holds the lock except while a job works, so a Post from the frame does not wait for the
    // disk.
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Jobs still queued at a stop are finished first: they may be writes.
            if (jobs_.empty()) return;
            Work work = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Answer answer = work();
            lock.lock();
            answers_.push_back(std::move(answer));
            if (--pending_ == 0) idle_.notify_all();
        }
    }
#else
    void RunQueued() {
        while (!jobs_.empty()) {
            Work work = std::move(jobs_.front());
            jobs_.pop_front();
            answers_.push_back(work());
            --pending_;
        }
    }
#endif

    // Guards the queue, the answers, pending_ and, where there is a thread, stop_.
    std::mutex mutex_;
    std::deque<Work> jobs_;
    std::vector<Answer> answers_;
    // Jobs whose work has not finished; one whose answer still waits for delivery no longer
    // counts.
    int pending_ = 0;
#if TILERISE_SERVICES_THREAD
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread thread_;
    bool stop_ = false;
#endif
};

// Accepts 1 to maxLength ASCII letters, digits, hyphens and underscores. Saved game names become
// file names, so refusing dots and slashes matters: "../x" would leave the folder, and "a.new" is
// the temporary file WriteFile uses for "a".
bool ValidId(std::string_view id, size_t maxLength) {
    if (id.empty() || id.size() > maxLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// Gives nothing for a missing path, a folder, a file over the cap or one that does not open; an
// empty file gives an empty string instead. The size is checked first so that a huge file is not
// pulled into memory.
std::optional<std::string> ReadFile(const fs::path& path, uintmax_t cap) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = fs::file_size(path, error);
    if (error || size > cap) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole file or nothing: written beside it, then renamed over it.
bool WriteFile(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    // The error is not tested here: without the folder the temporary file cannot be opened, and
    // that returns false below.
    fs::create_directories(path.parent_path(), error);
    const fs::path temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes the buffered bytes out so that a full disk shows in the test below; the end of
        // the block closes the file before the rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(temp, path, error);
    if (error) fs::remove(temp, error);
    return !error;
}

// Joins two 32-bit draws into 64 bits, printed as 16 zero-padded hex digits. With the prefix that
// makes 22 characters of the kinds ValidId accepts, so the id passes when a later run reads it
// back.
std::string NewUserId() {
    std::random_device device;
    const uint64_t bits = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[32];
    std::snprintf(text, sizeof text, "local-%016llx", static_cast<unsigned long long>(bits));
    return text;
}

using sdk::Label;
using sdk::OverlayRoot;
using sdk::Placed;
using sdk::Stretched;
using sdk::Widget;

// A rectangle hung from the top centre of parent, y going down.
GameObject* Row(const char* name, GameObject* parent, float y, Vector2 size) {
    return Widget(name, parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -y}, size);
}

// Icons keep their shape; panels and buttons stretch on their slices.
Image* Skinned(GameObject* g, const char* sprite, Color color = Color::white()) {
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // "icon_star" is an icon, "btn_close" is not.
    const bool icon = std::string_view(sprite).rfind("icon_", 0) == 0;
    Image* image = sdk::Skin(g, sprite, color, !icon);
    image->preserveAspect = icon;
    return image;
}

// The skin's colours: ink on the cream panel, as the game's own popups are.
constexpr Color kInk{0.32f, 0.2f, 0.27f, 1};
constexpr Color kSoftInk{0.45f, 0.38f, 0.42f, 1};
constexpr Color kPanel{1, 0.97f, 0.9f, 1};
constexpr Color kRowOn{0.96f, 0.9f, 0.78f, 1};
constexpr Color kRowOff{0.9f, 0.88f, 0.86f, 1};

// Pads to seven digits: 1234 gives "0001234" and a negative score "0000000". Longer scores keep
// all their digits, and the ten of the largest int still fit the buffer.
std::string ScoreText(int score) {
    char text[16];
    std::snprintf(text, sizeof text, "%07d", std::max(score, 0));
    return text;
}

}  // namespace

namespace {

// These members need no lock: a job may carry the object's address, but touches it in its answer,
// on the main thread, and not in its work.
class Platform final : public FrameSystem {
public:
    std::string folder;
    uint64_t generation = 0;  // answers of an earlier folder are dropped
    // True from the Authenticate call that posts the sign-in job until SignedIn, so that calls in
    // between post no second one.
    bool signingIn = false;
    // Empty while signed out.
    std::string userId;
    std::vector<std::function<void(bool)>> authWaiting;
    std::map<std::string, LocalGameServices::Achievement> achievements;
    std::map<std::string, LocalGameServices::Leaderboard> leaderboards;
    // Set when a record improves and cleared when a copy is taken for writing, not when the write
    // ends, so an improvement made during a write gets a later write of its own.
    bool recordsDirty = false;
    // True until the answer of a posted write comes back; Update starts no other write meanwhile.
    bool recordsWriting = false;
    // Starts one interval in the past so that the first write need not wait: at frame 0, 0 - (-60)
    // already reaches 60.
    int64_t lastRecordWrite = -kRecordWriteFrames;
    // The saved games of a run without a folder.
    std::map<std::string, std::vector<uint8_t>> memorySaves;
    std::optional<std::string> shown;
    Ref<GameObject> screen;
    Ref<GameObject> closeButton;
    FileWorker worker;

    void Update() override {
        if (shown && Input::GetOverlayKeyDown(Key::Escape)) CloseScreen();
        worker.Deliver();
        // After a write in frame 100, records that improve in frames 110 and 130 go out together
        // in frame 160. Deliver runs before this test, so a write whose answer has just arrived no
        // longer holds up the next.
        if (recordsDirty && !recordsWriting && !folder.empty() &&
            Time::frameCount - lastRecordWrite >= kRecordWriteFrames)
            WriteRecords();
    }

    void Reset() override {
        // Whatever is still being written is finished: records are the player's.
        if (recordsDirty && !folder.empty()) WriteRecords();
        // The order matters: the write above needs the old folder, Drain delivers answers while
        // their generation still matches, and Stop finishes the jobs those answers may have
        // posted. The state is cleared after that.
        worker.Drain();
        worker.Stop();
        folder.clear();
        // Matters when Reset is called from within an answer: Deliver still holds the rest of its
        // batch, and those answers carry the old number and so leave the new state alone.
        ++generation;
        signingIn = false;
        userId.clear();
        authWaiting.clear();
        achievements.clear();
        leaderboards.clear();
        memorySaves.clear();
        recordsDirty = recordsWriting = false;
        lastRecordWrite = -kRecordWriteFrames;
        CloseScreen();
    }

    fs::path RecordsPath() const { return fs::path(folder) / "records.json"; }
    fs::path AccountPath() const { return fs::path(folder) / "account.json"; }
    fs::path SavePath(const std::string& name) const { return fs::path(folder) / "saves" / name; }

    // Built on the main thread before the job is posted, so the text shows the records at one
    // moment and the worker does not read the maps.
    std::string RecordsText() const {
        Json j = {{"achievements", Json::object()}, {"leaderboards", Json::object()}};
        for (const auto& [id, a] : achievements)
            j["achievements"][id] = {{"progress", a.progress}, {"reports", a.reports}};
        for (const auto& [id, b] : leaderboards)
            j["leaderboards"][id] = {
                {"best", b.best}, {"lastScore", b.lastScore}, {"reports", b.reports}};
        // Identifiers come from the settings: one that is not UTF-8 must not stop the write.
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    void WriteRecords() {
        recordsDirty = false;
        recordsWriting = true;
        lastRecordWrite = Time::frameCount;
        const uint64_t gen = generation;
        worker.Post([this, gen, path = RecordsPath(), text = RecordsText()]() -> Answer {
            const bool ok = WriteFile(path, text);
            return [this, gen, ok] {
                if (gen != generation) return;
                recordsWriting = false;
                if (!ok) LogWarning("game services: the records could not be written");
            };
        });
    }

    // What an earlier run recorded, merged under what this run reported already. The file is
    // ours, but a damaged one must not stop the game: members of the wrong kind read as 0.
    void MergeRecords(const Json& j) {
        // A missing file arrives as a null value and text that is not JSON as a discarded one.
        // Neither is an object, so the records stay as they are.
        if (!j.is_object()) return;
        if (auto a = j.find("achievements"); a != j.end() && a->is_object())
            for (const auto& [id, v] : a->items()) {
                if (!v.is_object()) continue;
                LocalGameServices::Achievement& mine = achievements[id];
                // The higher progress wins, after the stored value is brought into range: a stored
                // 140 counts as 100.
                mine.progress =
                    std::max(mine.progress, std::clamp(Number(v, "progress"), 0.0, 100.0));
                mine.reports += Count(v, "reports");
            }
        if (auto b = j.find("leaderboards"); b != j.end() && b->is_object())
            for (const auto& [id, v] : b->items()) {
                if (!v.is_object()) continue;
                LocalGameServices::Leaderboard& mine = leaderboards[id];
                const int best = Score(v, "best");
                // With no score posted in this run, mine.best is a mere default and must not
                // compete, or it could beat a stored negative best. A last score from this run is
                // the newer one and stays.
                mine.best = mine.reports == 0 ? best : std::max(mine.best, best);
                if (mine.reports == 0) mine.lastScore = Score(v, "lastScore");
                // Added last, because the two tests above ask whether this run has reported
                // anything.
                mine.reports += Count(v, "reports");
            }
    }

    static double Number(const Json& record, const char* name) {
        auto it = record.find(name);
        return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
    }
    // Clamped while still a double, since converting one that does not fit an int is undefined: a
    // stored 1e12 reads as 2147483647.
    static int Score(const Json& record, const char* name) {
        return static_cast<int>(std::clamp(Number(record, name), -2147483648.0, 2147483647.0));
    }
    // A negative count reads as 0, and the cap leaves room in an int for adding this run's
    // reports.
    static int Count(const Json& record, const char* name) {
        return static_cast<int>(std::clamp(Number(record, name), 0.0, 1e9));
    }

    // Flag and list are reset before the callbacks run, because one may call Authenticate again:
    // after a failure that starts a new attempt, whose callback goes into the fresh list and not
    // the one being walked.
    void SignedIn(bool ok) {
        signingIn = false;
        for (auto& done : std::exchange(authWaiting, {}))
            if (done) done(ok);
    }

    void OpenScreen(const std::string& kind, const std::string& title);
    void CloseScreen() {
        // Works with nothing open too. EndOverlay depends on shown, which OpenScreen sets together
        // with BeginOverlay, so the two calls stay paired even if the screen object is already
        // gone.
        if (GameObject* g = screen.Get()) Destroy(g);
        screen.Reset();
        closeButton.Reset();
        if (shown) Input::EndOverlay(this);
        shown.reset();
    }
};

Platform& P() {
    // Never destroyed: answers may still be delivered while main shuts down.
    static Platform* platform = [] {
        auto* p = new Platform;
        World::AddSystem(p);
        return p;
    }();
    return *platform;
}

}  // namespace

// The stored records are read on the worker, so until its answer arrives the maps hold just what
// was reported since this call; MergeRecords then joins the two. With an empty folder name nothing
// is read and the records stay in memory.
void LocalGameServices::Activate(const std::string& folder) {
    Platform& p = P();
    p.Reset();
    p.folder = folder;
    if (folder.empty()) return;
    const uint64_t gen = p.generation;
    p.worker.Post([&p, gen, records = p.RecordsPath()]() -> Answer {
        Json read;
        if (std::optional<std::string> text = ReadFile(records, kMaxSavedGameBytes))
            read = Json::parse(*text, nullptr, false);
        return [&p, gen, read = std::move(read)] {
            if (gen == p.generation) p.MergeRecords(read);
        };
    });
}

const std::string& LocalGameServices::Folder() { return P().folder; }

// A player already signed in gets done(true) before this call returns, others in a later delivery,
// so the caller must be ready for its callback at once.
void LocalGameServices::Authenticate(const std::function<void(bool)>& done) {
    Platform& p = P();
    if (!p.userId.empty()) {
        if (done) done(true);
        return;
    }
    // Queued before the flag is tested, so calls made during a sign-in share its one job and
    // result.
    p.authWaiting.push_back(done);
    if (p.signingIn) return;
    p.signingIn = true;
    const uint64_t gen = p.generation;
    p.worker.Post([&p, gen, folder = p.folder, account = p.AccountPath()]() -> Answer {
        std::string id;
        bool ok = true;
        if (!folder.empty()) {
            if (std::optional<std::string> text = ReadFile(account, 4096)) {
                const Json j = Json::parse(*text, nullptr, false);
                if (j.is_object() && j.contains("userId") && j["userId"].is_string())
                    id = j["userId"].get<std::string>();
            }
            // An id that could not name a file is not ours: the account is made anew.
            if (!ValidId(id, 64)) {
                id = NewUserId();
                // When the new id cannot be stored the sign-in fails and userId stays empty.
                ok = WriteFile(account, Json{{"userId", id}}.dump());
            }
        } else {
            id = NewUserId();
        }
        return [&p, gen, id, ok] {
            if (gen != p.generation) return;
            // Set before the callbacks run, so that they find the player signed in and can open a
            // saved game right away.
            if (ok) p.userId = id;
            p.SignedIn(ok);
        };
    });
}

bool LocalGameServices::IsAuthenticated() { return !P().userId.empty(); }

const std::string& LocalGameServices::UserId() { return P().userId; }

// Progress only rises and stops at 100: after 60, a report of 40 leaves 60, and one of 150 gives
// 100. A report that raises nothing changes the count alone and asks for no write.
void LocalGameServices::ReportProgress(const std::string& achievementId, double progress) {
    Platform& p = P();
    Achievement& a = p.achievements[achievementId];
    ++a.reports;
    if (progress > a.progress) {
        a.progress = std::min(progress, 100.0);
        p.recordsDirty = true;
    }
}

// Looks up with find, since indexing would add an empty entry for an unknown id, which would then
// be written with the records.
bool LocalGameServices::IsUnlocked(const std::string& achievementId) {
    auto it = P().achievements.find(achievementId);
    return it != P().achievements.end() && it->second.progress >= 100.0;
}

const std::map<std::string, LocalGameServices::Achievement>& LocalGameServices::Achievements() {
    return P().achievements;
}

// The first score becomes the best whatever its value, so a board can start with a negative one.
// done runs before the call returns, without waiting for the records to reach the disk.
void LocalGameServices::ReportScore(const std::string& leaderboardId, int score,
                                    const std::function<void(bool)>& done) {
    Platform& p = P();
    Leaderboard& board = p.leaderboards[leaderboardId];
    if (board.reports == 0 || score > board.best) {
        board.best = score;
        p.recordsDirty = true;
    }
    board.lastScore = score;
    ++board.reports;
    if (done) done(true);
}

const std::map<std::string, LocalGameServices::Leaderboard>& LocalGameServices::Leaderboards() {
    return P().leaderboards;
}

bool LocalGameServices::IsValidSavedGameName(std::string_view name) { return ValidId(name, 96); }

// The data source and conflict policy play no part, as there is one copy of each saved game. A
// refused open still answers, with false and a game that is not marked open, which ReadBinaryData
// and CommitUpdate turn down.
void LocalGameServices::OpenWithAutomaticConflictResolution(
    const std::string& name, DataSource, ConflictResolution,
    std::function<void(bool, const SavedGame&)> done) {
    Platform& p = P();
    const bool ok = !p.userId.empty() && IsValidSavedGameName(name);
    if (!ok) LogWarning("game services: a saved game cannot be opened signed out or by that name");
    // Opening touches no file; the answer still comes in a later frame, as a platform's does.
    const uint64_t gen = p.generation;
    p.worker.Post([&p, gen, ok, name, done = std::move(done)]() -> Answer {
        return [&p, gen, ok, name, done] {
            if (gen != p.generation || !done) return;
            done(ok, SavedGame{ok ? name : std::string(), ok});
        };
    });
}

// Whether the game may be read is settled here, at the call, because the worker must not look at
// userId or folder.
void LocalGameServices::ReadBinaryData(const SavedGame& game,
                                       std::function<void(bool, std::vector<uint8_t>)> done) {
    Platform& p = P();
    const uint64_t gen = p.generation;
    const bool usable = game.open && IsValidSavedGameName(game.name) && !p.userId.empty();
    const bool memory = p.folder.empty();
    p.worker.Post([&p, gen, usable, memory, path = p.SavePath(game.name), name = game.name,
                   done = std::move(done)]() -> Answer {
        bool ok = usable;
        std::vector<uint8_t> data;
        if (usable && !memory) {
            std::error_code error;
            // A game that was opened but not yet committed has no file; that is a success with no
            // data. A file that exists but cannot be read, or is over the cap, is a failure.
            if (fs::exists(path, error)) {
                std::optional<std::string> text = ReadFile(path, kMaxSavedGameBytes);
                ok = text.has_value();
                if (text) data.assign(text->begin(), text->end());
            }
        }
        // The in-memory saves are looked up in the answer, as they belong to the main thread.
        // Answers keep the order of their jobs, so a commit made earlier is already in the map.
        return [&p, gen, ok, memory, name, data = std::move(data), done]() mutable {
            if (gen != p.generation || !done) return;
            if (ok && memory)
                if (auto it = p.memorySaves.find(name); it != p.memorySaves.end())
                    data = it->second;
            done(ok, std::move(data));
        };
    });
}

void LocalGameServices::CommitUpdate(const SavedGame& game, std::vector<uint8_t> data,
                                     std::function<void(bool, const SavedGame&)> done) {
    Platform& p = P();
    const uint64_t gen = p.generation;
    // The size limit is the one ReadBinaryData applies, 1048576 bytes, so a game accepted here is
    // not refused as too large when read back.
    const bool usable = game.open && IsValidSavedGameName(game.name) && !p.userId.empty() &&
                        data.size() <= kMaxSavedGameBytes;
    const bool memory = p.folder.empty();
    p.worker.Post([&p, gen, usable, memory, path = p.SavePath(game.name), game,
                   data = std::move(data), done = std::move(done)]() mutable -> Answer {
        bool ok = usable;
        if (usable && !memory)
            ok = WriteFile(
                path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        return [&p, gen, ok, memory, game, data = std::move(data), done]() mutable {
            if (gen != p.generation) return;
            // Without a folder the commit takes effect here, in the answer, and not when
            // CommitUpdate is called.
            if (ok && memory) p.memorySaves[game.name] = std::move(data);
            if (done) done(ok, game);
        };
    });
}

// Closes the screen already open, so there is one at a time. The caller fills in the rows
// afterwards.
void Platform::OpenScreen(const std::string& kind, const std::string& title) {
    CloseScreen();
    GameObject* root = OverlayRoot(
        kind == "achievements" ? "LocalAchievements" : "LocalLeaderboards", kScreenSortingOrder);
    screen = root;
    shown = kind;
    // Nor can a key or a press reach the game behind it: the backdrop takes every press.
    Input::BeginOverlay(this);
    Stretched("Backdrop", root)->AddComponent<Image>()->color = {0.1f, 0.08f, 0.12f, 0.78f};
    // The name is part of the contract: ShowAchievementsUI and ShowLeaderboardUI find the panel by
    // it.
    GameObject* panel = Placed("Panel", root, {0, 0}, {900, 1640});
    Skinned(panel, "popup_panel", kPanel);
    // Row counts downwards, so -40 lifts the ribbon 40 units above the panel's top edge.
    GameObject* ribbon = Row("Ribbon", panel, -40, {640, 150});
    Skinned(ribbon, "title_ribbon");
    Label(Widget("Title", ribbon, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {-120, -40}), title, 60,
          Color::white(), TextAnchor::MiddleCenter, true);
    GameObject* close =
        Widget("Close", panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-56, -56}, {110, 110});
    Skinned(close, "btn_close");
    close->AddComponent<Button>()->onClick.AddListener([] { LocalGameServices::CloseShown(); });
    closeButton = close;
}

namespace {

// A row of the screens: a rounded strip with an icon on the left and two lines of text.
GameObject* ListRow(GameObject* panel, int index, float top, float height, bool lit,
                    const char* icon, const std::string& title, const std::string& detail) {
    const std::string name = "Row" + std::to_string(index);
    // Rows follow each other at their height plus a gap of 12: achievements, 118 high from 150,
    // start at 150, 280 and 410. Eleven of them fit the 1640 of the panel, the last ending at
    // 1568.
    GameObject* row = Row(name.c_str(), panel, top + index * (height + 12), {820, height});
    Skinned(row, "panel_inset", lit ? kRowOn : kRowOff);
    GameObject* mark =
        Widget("Icon", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {height - 24, height - 24});
    Skinned(mark, icon, lit ? Color::white() : Color{0.6f, 0.6f, 0.62f, 1});
    // The icon starts at 18 and is height - 24 wide, so the text begins 16 units after it at
    // either row height: for 118 the icon ends at 112 and the text starts at 128.
    const float left = height + 10;
    Label(Widget("Title", row, {0, 0.5f}, {1, 1}, {0, 0.5f}, {left, -4}, {-left - 24, -8}), title,
          42, lit ? kInk : kSoftInk, TextAnchor::MiddleLeft, true);
    Label(Widget("Detail", row, {0, 0}, {1, 0.5f}, {0, 0.5f}, {left, 4}, {-left - 24, -8}), detail,
          34, kSoftInk, TextAnchor::MiddleLeft);
    return row;
}

}  // namespace

void LocalGameServices::ShowAchievementsUI(const AchievementsScreen& s) {
    Platform& p = P();
    p.OpenScreen("achievements", s.title);
    GameObject* panel = p.screen.Get()->transform()->Find("Panel")->gameObject();
    int index = 0;
    for (const AchievementText& row : s.rows) {
        const bool lit = IsUnlocked(row.id);
        // An unlocked row shows the screen's unlocked text in place of its description, unless
        // that text is empty.
        ListRow(panel, index++, 150, 118, lit, lit ? "icon_trophy" : "icon_lock", row.title,
                lit && !s.unlocked.empty() ? s.unlocked : row.description);
    }
}

void LocalGameServices::ShowLeaderboardUI(const LeaderboardsScreen& s) {
    Platform& p = P();
    p.OpenScreen("leaderboards", s.title);
    GameObject* panel = p.screen.Get()->transform()->Find("Panel")->gameObject();
    int index = 0;
    for (const LeaderboardText& row : s.rows) {
        auto it = p.leaderboards.find(row.id);
        // A board without a reported score is drawn unlit and shows a score of zeros.
        const bool posted = it != p.leaderboards.end() && it->second.reports > 0;
        ListRow(panel, index++, 170, 170, posted, "icon_star", row.title,
                s.best + "  " + ScoreText(posted ? it->second.best : 0));
    }
}

std::optional<std::string> LocalGameServices::ShownScreen() { return P().shown; }

GameObject* LocalGameServices::CloseButton() { return P().closeButton.Get(); }

bool LocalGameServices::CloseShown() {
    if (!P().shown) return false;
    P().CloseScreen();
    return true;
}

// Writes without waiting for the usual interval and blocks until the worker is idle. Callbacks of
// finished jobs run inside this call, so the caller must be ready for them.
void LocalGameServices::Flush() {
    Platform& p = P();
    if (p.recordsDirty && !p.folder.empty()) p.WriteRecords();
    p.worker.Drain();
}

void LocalGameServices::Reset() { P().Reset(); }

}  // namespace engine
