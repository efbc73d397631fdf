// `tilerise --headless` as a child process of a test, talked to through its pipes.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Some promises only the real program can show: one answer line per command on stdout, logs
// kept off it, the exit code, and progress that survives the process being killed. This runs
// the program built beside the test (or TILERISE_BINARY) with the given options, feeds it
// lines and reads its answers; its stderr goes to a file that Log() reads. On a fresh
// --data-dir (missing or empty) the player has had today's delivery truck already.
class HeadlessProcess {
public:
    // The program the tests run.
    static std::string Binary();

    // Windowed runs the program as a player starts it, in its window (it still reads
    // commands on stdin only when headless).
    enum class Kind { Headless, Windowed };

    explicit HeadlessProcess(const std::vector<std::string>& options, Kind kind = Kind::Headless);
    ~HeadlessProcess();
    HeadlessProcess(const HeadlessProcess&) = delete;
    HeadlessProcess& operator=(const HeadlessProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Not exited or killed yet.
    bool Running();
    bool Send(const std::string& line);
    // The next line of stdout; nullopt at its end (or when nothing comes for a minute, so a
    // broken program fails the test instead of hanging it).
    std::optional<std::string> ReadLine();
    // Sends the line and reads the answer.
    std::optional<std::string> Ask(const std::string& line);
    // The same, the answer parsed; {"error": why} when none came or it is not JSON.
    nlohmann::json AskJson(const std::string& line);
    // Closes stdin, reads the rest of stdout and waits for the exit code.
    int Finish(std::vector<std::string>* remaining = nullptr);
    void Kill(int signal);
    std::string Log() const;

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string logFile_;
    std::string pending_;
    bool reaped_ = false;
};
