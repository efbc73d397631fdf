/*
 * Runs the game binary as a child whose stdin and stdout are pipes and whose stderr is a temporary
 * file, and turns lines written and read into questions and answers. The constructor does all the
 * starting, including a first command that marks a new data folder's player as attended. Answers
 * are matched to commands by order alone, so a Send() without its ReadLine() leaves an answer in
 * front of the next Ask()'s. pid_ and reaped_ together tell whether there is a child to signal or
 * wait for; once it is reaped, its number may belong to another process.
 */
#include "HeadlessProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/DeviceClock.h"
#include "progression/TimeTools.h"

extern char** environ;

namespace {

// Limits each wait for more output, not a whole answer: the time starts again whenever some bytes
// arrive.
constexpr int kReadTimeoutMs = 60'000;

// The value given to an option, as "--name value" or "--name=value"; empty when not given.
std::string OptionValue(const std::vector<std::string>& options, const std::string& name) {
    // The first match wins. A bare name as the last word has no value after it and counts as not
    // given.
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i] == name && i + 1 < options.size()) return options[i + 1];
        if (options[i].rfind(name + "=", 0) == 0) return options[i].substr(name.size() + 1);
    }
    return {};
}

// Nothing stored there yet: the program starts as a new installation.
bool FreshDataDir(const std::string& dir) {
    // The error_code overloads keep an unreadable folder from throwing. Without a --data-dir the
    // answer is false, so nothing is stored for such a run.
    std::error_code error;
    return !dir.empty() &&
           (!std::filesystem::exists(dir, error) || std::filesystem::is_empty(dir, error));
}

// Today's attendance as the program's clock reads it: a set clock's day, else the system's.
std::string AttendedTodayText(const std::vector<std::string>& options) {
    const std::optional<int64_t> set = engine::DeviceClock::Parse(OptionValue(options, "--clock"));
    return TimeTools::TickText(set ? *set : engine::DeviceClock::RealLocalSeconds());
}

}  // namespace

std::string HeadlessProcess::Binary() {
#ifdef TILERISE_BINARY
    return TILERISE_BINARY;
#else
    // The test programs and tilerise are built into the same folder.
    std::error_code error;
    // When the link cannot be read the bare name is returned, which posix_spawn takes relative to
    // the working folder because it does not search PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("tilerise") : (self.parent_path() / "tilerise").string();
#endif
}

HeadlessProcess::HeadlessProcess(const std::vector<std::string>& options, Kind kind) {
    // A child that died must show up as a failed write, not kill the test program.
    signal(SIGPIPE, SIG_IGN);
    // A new installation's player has had today's delivery truck already, so the truck of the
    // first attendance check does not cover what a test looks at or taps.
    const bool fresh = FreshDataDir(OptionValue(options, "--data-dir"));
    if (fresh && kind == Kind::Windowed) {
        // A windowed program reads no commands: a headless run on the folder stores it first.
        std::vector<std::string> setUp;
        // Only these options reach the preparing run, so that it writes to the same folder and
        // reads the same day as the window will.
        for (const char* name : {"--data-dir", "--clock", "--lang", "--settings"})
            if (std::string value = OptionValue(options, name); !value.empty())
                setUp.insert(setUp.end(), {name, value});
        // This inner run finds the folder still fresh, stores the attendance in its own
        // constructor, and has exited before the window starts.
        HeadlessProcess(setUp).Finish();
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tilerise-log-XXXXXX").string();
    // mkstemp replaces the X's in place, so pattern holds the real file name afterwards. A return
    // from here on leaves pid_ at -1, which Started() reports.
    const int logFd = mkstemp(pattern.data());
    if (logFd < 0) return;
    logFile_ = pattern;
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. A child holding the write end
    // of its own stdin would never see the end of input that Finish() relies on.
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);

    std::string program = Binary();
    std::vector<std::string> words{program};
    if (kind == Kind::Headless) words.push_back("--headless");
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change between here and the spawn.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);

    close(toChild[0]);
    // While the parent held this write end, ReadLine() would never see the end of stdout after the
    // child exits.
    close(fromChild[1]);
    close(logFd);
    in_ = toChild[1];
    out_ = fromChild[0];
    // Ask() also takes the answer off the pipe, so the first line a test reads belongs to its own
    // first command.
    if (fresh && kind == Kind::Headless && pid_ > 0)
        Ask("prefs set-text ATTENDTIME " + AttendedTodayText(options));
}

HeadlessProcess::~HeadlessProcess() {
    // A child nobody finished is killed and then waited for, so that no zombie stays behind. The
    // log goes too, so Log() must be read before this.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (!logFile_.empty()) std::filesystem::remove(logFile_);
}

bool HeadlessProcess::Send(const std::string& line) {
    if (in_ < 0) return false;
    const std::string data = line + "\n";
    size_t done = 0;
    // A pipe may accept only part of the data, so the rest is written from where the last write
    // stopped.
    while (done < data.size()) {
        const ssize_t n = write(in_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> HeadlessProcess::ReadLine() {
    while (true) {
        // One read can bring several lines: after "a\nb\n" the first call returns "a" and the next
        // returns "b" from pending_ without touching the pipe.
        if (const size_t nl = pending_.find('\n'); nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        const int ready = poll(&p, 1, kReadTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

std::optional<std::string> HeadlessProcess::Ask(const std::string& line) {
    if (!Send(line)) return std::nullopt;
    return ReadLine();
}

nlohmann::json HeadlessProcess::AskJson(const std::string& line) {
    const std::optional<std::string> answer = Ask(line);
    if (!answer) return {{"error", "the program did not answer"}};
    // The false turns exceptions off, so a bad answer comes back as a discarded value and becomes
    // an error object.
    nlohmann::json parsed = nlohmann::json::parse(*answer, nullptr, false);
    if (parsed.is_discarded()) return {{"error", "not JSON: " + *answer}};
    return parsed;
}

bool HeadlessProcess::Running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    // Zero means the child is still running. Otherwise this call has reaped it and dropped its
    // exit status, so a later Finish() returns -1.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    reaped_ = true;
    return false;
}

int HeadlessProcess::Finish(std::vector<std::string>* remaining) {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    // Stdout is drained before the wait, since a child blocked on a full pipe would never exit.
    while (std::optional<std::string> line = ReadLine())
        if (remaining) remaining->push_back(*line);
    if (pid_ <= 0 || reaped_) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    // Death by a signal is reported as a shell does: SIGKILL, number 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void HeadlessProcess::Kill(int signal) {
    if (pid_ <= 0 || reaped_) return;
    kill(pid_, signal);
    // The wait has no limit, so the signal must be one that ends the program. On return the
    // process is gone and its data folder can be opened by another run.
    waitpid(pid_, nullptr, 0);
    reaped_ = true;
}

std::string HeadlessProcess::Log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
