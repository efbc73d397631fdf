// tilerise: the desktop game, or with --headless the driver that scripts and tests talk to.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTuning.h"
#include "engine/driver/Driver.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/sdk/Capture.h"
#include "engine/sdk/Share.h"

#if TILERISE_NATIVE
#include "engine/platform/native/RenderedDriver.h"
#include "main/NativeMain.h"
#define TILERISE_HAS_WINDOW 1
#elif TILERISE_WEB_GAME
#include "main/WebMain.h"
#define TILERISE_HAS_WINDOW 1
#else
#define TILERISE_HAS_WINDOW 0
#endif

namespace {

// One command a line on stdin, one JSON line each on stdout, until quit or end of input.
int RunHeadless(BootOptions options) {
    engine::HeadlessHost host;
#if TILERISE_NATIVE
    // Answers `shot`; with --render it draws every frame into a hidden context.
    engine::RenderedDriver rendered;
    if (std::string why; options.render && !rendered.Open(host, why)) {
        engine::LogError("tilerise: --render: {}", why.c_str());
        return 2;
    }
#endif
    // The answers keep the real stdout to themselves; anything else printed to stdout, by
    // any code, lands on stderr with the logs and cannot break the protocol.
#ifdef __EMSCRIPTEN__
    // Under Node the browser's data folder (/data) would be the machine's own root folder.
    if (options.dataDir.empty()) {
        engine::LogError("tilerise: the Node driver needs --data-dir");
        return 2;
    }
    // Node's standard streams cannot be duplicated; the engine logs to stderr only.
    std::FILE* answers = stdout;
#else
    const int answerFd = dup(STDOUT_FILENO);
    std::FILE* answers = answerFd < 0 ? nullptr : fdopen(answerFd, "w");
    if (!answers || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("tilerise: cannot set up the answer stream");
        return 1;
    }
#endif
    if (options.screenWidth <= 0 || options.screenHeight <= 0) {
        options.screenWidth = CommandLine::kHeadlessWidth;
        options.screenHeight = CommandLine::kHeadlessHeight;
    }
    options.clockFollowsGameTime = true;
    if (options.render && !host.HasFrameDrawer())
        engine::LogError("tilerise: --render: this build has no renderer; frames are not drawn");

    // Captures and shared pictures stay with the run's other files, where a script finds them.
    const std::string captures =
        (options.dataDir.empty() ? DefaultDataDir() : options.dataDir) + "/captures";
    engine::FolderShare share(captures);
    engine::Share::SetBackend(&share);
    engine::Capture::SetOutputFolder(captures);

    BootGame(options);
    engine::Driver driver(host);
    host.SetCommandSource([&] {
        std::string line;
        if (driver.Finished() || !std::getline(std::cin, line)) return false;
        const std::string answer = driver.Execute(line);
        std::fputs(answer.c_str(), answers);
        std::fputc('\n', answers);
        std::fflush(answers);
        return true;
    });
    host.Run();
    ShutdownGame();
    engine::Share::SetBackend(nullptr);
    engine::Capture::SetOutputFolder("");
    if (answers != stdout) std::fclose(answers);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::TuneMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine::Parsed parsed = CommandLine::Parse(args);
    if (!parsed.error.empty()) {
        engine::LogError("tilerise: {} (see tilerise --help)", parsed.error.c_str());
        return 2;
    }
    if (parsed.help) {
        std::fputs(CommandLine::Help().c_str(), stdout);
        return 0;
    }
    if (parsed.headless) return RunHeadless(parsed.boot);
#if TILERISE_WEB_GAME
    return RunWebGame(parsed.boot);
#elif TILERISE_HAS_WINDOW
    return RunNativeGame(parsed.boot);
#else
    engine::LogError("tilerise: this build has no window backend; use --headless");
    return 2;
#endif
}
