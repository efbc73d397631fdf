#include "main/NativeMain.h"

// The desktop window exists only in builds with the native backend.
#if TILERISE_NATIVE

#include "app/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/net/native/CurlTransport.h"
#include "engine/platform/Device.h"
#include "engine/platform/native/NativeHost.h"

namespace {

// A phone's portrait shape at a size that fits most desktops.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

}  // namespace

int RunNativeGame(const BootOptions& opts) {
    const bool sized = opts.screenWidth > 0 && opts.screenHeight > 0;
    engine::NativeHost host;
    switch (host.Open(sized ? opts.screenWidth : kDefaultWidth,
                      sized ? opts.screenHeight : kDefaultHeight, "Tile Rise")) {
        case engine::NativeWindow::OpenError::None:
            break;
        case engine::NativeWindow::OpenError::NoDisplay:
            engine::LogError("tilerise: no display available (set DISPLAY or use --headless)");
            return 2;
        case engine::NativeWindow::OpenError::NoContext:
            engine::LogError("tilerise: cannot create an OpenGL ES 3.0 context: {}",
                             host.Error().c_str());
            return 1;
    }
    BootGame(opts);
    // The desktop game talks to its server; headless runs stay offline.
    engine::Http::SetTransport(engine::MakeCurlTransport());
    engine::Device::SetInternetReachable(
        engine::ProbeInternetReachable(GameSettings().GetString("serverUrl")));
    host.Run();
    engine::Http::SetTransport(nullptr);
    ShutdownGame();
    return 0;
}

#endif  // TILERISE_NATIVE
