#include "main/WebMain.h"

// The page's game exists only in the browser build of the program.
#if TILERISE_WEB_GAME

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/web/FetchTransport.h"
#include "engine/platform/web/WebHost.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebShare.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

// Where the stores go when the browser keeps nothing: plain memory files, gone at reload.
constexpr const char* kUnsavedDataDir = "/unsaved";

}  // namespace

int RunWebGame(const BootOptions& opts) {
    // Lives as long as the page: the frame loop keeps running after this returns.
    static engine::WebHost host;
    std::string why;
    if (!host.Open(why)) {
        engine::LogError("tilerise: {}", why.c_str());
        engine::WebHost::ShowNotice(
            "Tile Rise needs WebGL 2, which this browser does not offer: try an up-to-date "
            "browser.");
        return 1;
    }
    engine::Http::SetTransport(engine::MakeFetchTransport());
    static engine::WebShare share;
    engine::Share::SetBackend(&share);
    BootOptions options = opts;
    options.lang = engine::WebPage::SystemLanguage();
    if (engine::WebPage::StorageAvailable()) {
        engine::WebPage::RequestPersistentStorage();
    } else {
        options.dataDir = kUnsavedDataDir;
        engine::WebHost::ShowNotice(
            "This browser does not let the game store anything: you can play, but progress "
            "is not saved.");
    }
    // No threads here: each frame's end commits, and each commit goes on to IndexedDB.
    engine::PlayerPrefs::UseCommitter(engine::QueuedStore::Committer::EndOfFrame,
                                      engine::WebPage::SyncStorage);
    try {
        BootGame(options);
    } catch (const std::exception& e) {
        // A page that stays blank says nothing; the player gets a sentence, the log the cause.
        engine::LogError("tilerise: the game could not start: {}", e.what());
        engine::WebHost::ShowNotice("Tile Rise could not start. Reload the page to try again.");
        return 1;
    }
    host.Run();
    return 0;
}

#endif  // TILERISE_WEB_GAME
