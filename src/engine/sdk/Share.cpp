/*
 * Passes a picture to the backend set for this run and records how each share ended. FolderShare
 * is a backend that encodes and writes a PNG through RunInBackground, whose job list is polled at
 * the end of a frame. The result then travels back through nested callbacks: the job's own, which
 * reveals the file or logs the error, then the wrapper from Share::ShareImage, which stores it as
 * the last result before the caller hears it. The worker gets copies and a shared picture, so
 * shared state is touched on the main thread only.
 */
#include "engine/sdk/Share.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/PngWriter.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TILERISE_SHARE_THREADS 0
#else
#define TILERISE_SHARE_THREADS 1
#endif

namespace engine {

namespace {

struct ShareState {
    Share::Backend* backend = nullptr;
    Share::Result last;
};

ShareState& S() {
    static ShareState s;
    return s;
}

// Finished background work reports at the end of the frame, on the main thread.
class BackgroundJobs final : public FrameSystem {
public:
    struct Job {
        std::future<Share::Result> result;
        Share::Done then;
    };

    void Add(Job job) {
        World::AddSystem(this);
        jobs_.push_back(std::move(job));
    }
    void EndFrame() override {
        // Finished jobs leave the list before any callback runs, since a callback may start
        // another share and so add to jobs_ while it is being walked.
        std::vector<Job> finished;
        std::erase_if(jobs_, [&](Job& job) {
            // A zero wait only asks whether the result is there, so a slow job never holds up the
            // frame.
            if (job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
            finished.push_back(std::move(job));
            return true;
        });
        for (Job& job : finished) {
            const Share::Result result = job.result.get();
            if (job.then) job.then(result);
        }
    }

private:
    std::vector<Job> jobs_;
};

BackgroundJobs& Jobs() {
    static BackgroundJobs jobs;
    return jobs;
}

// The result is stored first, so a callback that reads lastResult() sees its own share.
void Report(const Share::Done& done, const Share::Result& result) {
    S().last = result;
    if (done) done(result);
}

// The file to write: name.png, or the first free name-N.png.
std::optional<std::FILE*> OpenFreeFile(const std::filesystem::path& folder, const std::string& name,
                                       std::string& path) {
    for (int n = 1; n <= 9999; ++n) {
        const std::string file = n == 1 ? name + ".png" : name + "-" + std::to_string(n) + ".png";
        path = (folder / file).string();
        // "x": made here or not at all, so a save never replaces another one.
        if (std::FILE* f = std::fopen(path.c_str(), "wbx")) return f;
        // Only a taken name is worth another number; a missing right or a full disk would fail for
        // the next one too.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// A file name of the request's, reduced to what every file system takes.
std::string SafeName(const std::string& name) {
    // Dots, spaces and slashes are dropped, so "My Shot!" becomes "MyShot" and "../a" becomes "a",
    // which cannot lead out of the folder.
    std::string out;
    for (char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-')
            out += c;
    return out.empty() ? std::string("ScreenShot") : out;
}

}  // namespace

void Share::SetBackend(Backend* backend) { S().backend = backend; }
Share::Backend* Share::backend() { return S().backend; }
const Share::Result& Share::lastResult() { return S().last; }

bool Share::ShareImage(std::shared_ptr<const Texture> picture, const Request& request, Done done) {
    if (!S().backend || !picture || picture->format() != Texture::Format::RGBA8) {
        Report(done, {false, "", S().backend ? "no picture to share" : "no way to share here"});
        return false;
    }
    // True means the backend took the request; whether the share worked is known only when done
    // runs.
    S().backend->ShareImage(std::move(picture), request,
                            [done](const Result& result) { Report(done, result); });
    return true;
}

void RunInBackground(std::function<Share::Result()> work, Share::Done then) {
#if TILERISE_SHARE_THREADS
    Jobs().Add({std::async(std::launch::async, std::move(work)), std::move(then)});
#else
    // The work runs inside this call, but its ready future still goes through the job list, so
    // then comes at the end of a frame as it does with threads.
    std::promise<Share::Result> done;
    done.set_value(work());
    Jobs().Add({done.get_future(), std::move(then)});
#endif
}

FolderShare::FolderShare(std::string folder, std::function<void(const std::string&)> reveal)
    : folder_(std::move(folder)),
      reveal_(std::move(reveal)),
      alive_(std::make_shared<bool>(true)) {}

// Jobs still pending hold this flag too and then skip reveal; their done is called all the same.
FolderShare::~FolderShare() { *alive_ = false; }

void FolderShare::ShareImage(std::shared_ptr<const Texture> picture, const Share::Request& request,
                             Share::Done done) {
    const std::string folder = folder_, name = SafeName(request.fileName);
    // Everything is captured by value, so the job never reaches back into this object, which may
    // be gone by then.
    RunInBackground([picture, folder, name] { return SavePng(*picture, folder, name); },
                    [done, alive = alive_, reveal = reveal_](const Share::Result& result) {
                        if (result.ok && *alive && reveal) reveal(result.path);
                        if (!result.ok) engine::LogWarning("share: {}", result.error.c_str());
                        if (done) done(result);
                    });
}

Share::Result FolderShare::SavePng(const Texture& picture, const std::string& folder,
                                   const std::string& name) {
    if (folder.empty()) return {false, "", "no folder to save pictures in"};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {false, "", "cannot make " + folder + ": " + ec.message()};
    const std::optional<std::string> png = PngWriter::Encode(
        picture.pixels().data(), picture.pixels().size(), picture.width(), picture.height());
    if (!png) return {false, "", "no picture to encode"};
    std::string path;
    std::optional<std::FILE*> file = OpenFreeFile(folder, name, path);
    if (!file) return {false, "", "cannot write in " + folder + ": " + std::strerror(errno)};
    const bool written = std::fwrite(png->data(), 1, png->size(), *file) == png->size();
    // Closing flushes buffered bytes, so a write error may show only here; the file counts as
    // saved when both steps succeed.
    const bool closed = std::fclose(*file) == 0;
    if (!written || !closed) {
        // A partly written picture is removed, which also frees its name.
        std::remove(path.c_str());
        return {false, "", "cannot write " + path + ": " + std::strerror(errno)};
    }
    return {true, path, ""};
}

}  // namespace engine
