// Handing a picture out of the game: the platform's share sheet, or a file the player keeps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Texture.h"

namespace engine {

// The screenshot popup shares what it captured without knowing where the picture goes: a
// phone's share sheet, the browser's (or a download), the desktop's pictures folder. Each
// platform gives one backend; without one a share is refused and says so. Everything here
// runs on the main thread; a backend that takes time (encoding, writing) does it elsewhere
// and reports back in a later frame.
class Share {
public:
    struct Request {
        std::string fileName = "ScreenShot";  // without the extension
        std::string title, subject, text;
        // Only for JPEG; a PNG ignores it.
        int jpegQuality = 70;
    };
    // How a share ended: the file that was written (or offered), or why nothing was.
    struct Result {
        bool ok = false;
        std::string path;
        std::string error;
    };
    using Done = std::function<void(const Result&)>;

    class Backend {
    public:
        virtual ~Backend() = default;
        // Shares the picture as a PNG; done runs on the main thread once it is over.
        virtual void ShareImage(std::shared_ptr<const Texture> picture, const Request& request,
                                Done done) = 0;
    };

    // The backend of this run, owned by whoever sets it; nullptr removes it.
    static void SetBackend(Backend* backend);
    static Backend* backend();
    // False, with done told why at once, when there is no backend or no picture.
    static bool ShareImage(std::shared_ptr<const Texture> picture, const Request& request,
                           Done done = {});
    // The last result any share reported, for the driver and tests.
    static const Result& lastResult();
};

// Saves each shared picture as a PNG in a folder (made when missing), under the request's
// name and, when that file exists, the first free "name-2", "name-3", …: a player's earlier
// pictures are never overwritten. The encoding and writing run off the main thread where
// the platform has threads; then `reveal` (if set) gets the file on the main thread, for the
// desktop to show the folder.
class FolderShare final : public Share::Backend {
public:
    explicit FolderShare(std::string folder, std::function<void(const std::string&)> reveal = {});
    ~FolderShare() override;
    FolderShare(const FolderShare&) = delete;
    FolderShare& operator=(const FolderShare&) = delete;

    const std::string& folder() const { return folder_; }
    void ShareImage(std::shared_ptr<const Texture> picture, const Share::Request& request,
                    Share::Done done) override;

    // The file the picture went to, made exclusively so that no two saves share one; the
    // worker's part, also what the benchmarks time.
    static Share::Result SavePng(const Texture& picture, const std::string& folder,
                                 const std::string& name);

private:
    std::string folder_;
    std::function<void(const std::string&)> reveal_;
    std::shared_ptr<bool> alive_;
};

// Runs work off the main thread (inline where the platform has no threads) and hands its
// result to then on the main thread, at the end of a later frame. Waits for what is still
// running when the program ends.
void RunInBackground(std::function<Share::Result()> work, Share::Done then);

}  // namespace engine
