#include "engine/platform/native/NativeOpenURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Device.h"

extern char** environ;

namespace engine {

namespace {

// xdg-open may live as long as the browser it starts; its exit is collected without
// waiting, at the end of each frame.
class LauncherReaper final : public FrameSystem {
public:
    void Add(pid_t pid) {
        World::AddSystem(this);
        pids_.push_back(pid);
    }
    void EndFrame() override {
        std::erase_if(pids_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    }

private:
    std::vector<pid_t> pids_;
};

LauncherReaper& Reaper() {
    static LauncherReaper reaper;
    return reaper;
}

bool XdgOpen(std::string argument) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    Reaper().Add(pid);
    return true;
}

}  // namespace

bool NativeOpenURL(const std::string& url) {
    if (!Device::IsOpenableUrl(url)) return false;
    return XdgOpen(url);
}

bool NativeOpenFolder(const std::string& path) {
    // An absolute path cannot be read as an option, nor as an address.
    if (path.empty() || path.front() != '/') return false;
    return XdgOpen(path);
}

}  // namespace engine
