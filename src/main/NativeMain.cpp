#include "main/NativeMain.h"

// The desktop window exists only in builds with the native backend.
#if TILERISE_NATIVE

#include <cstdio>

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
            std::fprintf(stderr,
                         "tilerise: no display available (set DISPLAY or use --headless)\n");
            return 2;
        case engine::NativeWindow::OpenError::NoContext:
            std::fprintf(stderr, "tilerise: cannot create an OpenGL ES 3.0 context: %s\n",
                         host.Error().c_str());
            return 1;
    }
    BootGame(opts);
    host.Run();
    ShutdownGame();
    return 0;
}

#endif  // TILERISE_NATIVE
