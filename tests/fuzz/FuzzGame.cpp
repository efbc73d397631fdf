#include "FuzzGame.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/GameBoot.h"
#include "engine/platform/headless/HeadlessHost.h"

namespace fuzz {

namespace {

// Never destroyed, so that the removal at exit still has the name.
const std::string& TempDir() {
    static const std::string* dir = [] {
        // A memory-backed folder where there is one: the store's commits then cost no disk
        // flush, which otherwise bounds the fuzzers that write progress to a few hundred
        // inputs a second. The files and the code that writes them stay the same.
        for (const std::filesystem::path& base :
             {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
            auto* made = new std::string((base / "tilerise-fuzz-XXXXXX").string());
            if (mkdtemp(made->data())) return made;
            delete made;
        }
        std::perror("tilerise-fuzz: cannot make a temporary folder");
        std::abort();
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*dir, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return *dir;
}

}  // namespace

engine::Driver& Game() {
    static engine::HeadlessHost host;
    static engine::Driver* driver = [] {
        BootOptions boot;
        boot.dataDir = TempDir() + "/data";
        std::filesystem::create_directories(boot.dataDir);
        boot.seed = 1;
        boot.clock = "2026-01-05T09:00:00";
        boot.clockFollowsGameTime = true;
        BootGame(boot);
        auto* d = new engine::Driver(host);
        d->Run("frames 1");
        return d;
    }();
    return *driver;
}

const std::string& WriteScratchFile(std::string_view bytes, std::string_view name) {
    static std::string path;
    path = TempDir() + "/" + std::string(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

const std::string& ScratchDir() { return TempDir(); }

}  // namespace fuzz
