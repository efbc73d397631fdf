// tilerise-admin: the operator's tool over the game server's database.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Banner.h"
#include "GameStore.h"

namespace {

const char* kUsage =
    "usage: tilerise-admin [--db FILE | --db postgres:CONNINFO] COMMAND ...\n"
    "  project PACKAGE                     add a game by its package identifier\n"
    "  banner PACKAGE --image FILE.png --link URL [--ios-link URL] --name NAME [--percent N]\n"
    "                                      make a new banner the game's current one\n"
    "  banner-clear PACKAGE                the game shows no banner (bannerUID 0)\n"
    "  percent PACKAGE N                   set the configuration's percent value\n"
    "  csname PACKAGE                      create a customer-service name and print it\n"
    "  reward PACKAGE CSNAME TYPE VALUE    queue a reward for that name\n"
    "Default --db: tilerise-server.db. Exit status 0 on success, 1 on a refusal, 2 on misuse.\n";

bool IsWebLink(const std::string& url) {
    return (url.starts_with("http://") && url.size() > 7) ||
           (url.starts_with("https://") && url.size() > 8);
}

// Accepts the text only when all of it is one number: "-5" passes, while "", "+5" and "5x" do not.
// For "5x" value has already become 5, so callers must go by the return value.
bool ParseInt(const std::string& text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

int Refused(server::Result result, const char* what) {
    std::fprintf(stderr, "tilerise-admin: %s (result %d)\n", what, static_cast<int>(result));
    return 1;
}

// Collects the options, checks them and the picture, and only then touches the store, so misuse or
// a refused picture leaves the current banner as it was. Returns the exit status.
int Banner(server::GameStore& store, const std::string& package,
           const std::vector<std::string>& args) {
    server::BannerInput banner;
    std::string image;
    // Stays at -1 when no --percent is given, which tells that case from a percent of 0.
    int64_t percent = -1;
    // Options are read as pairs of name and value, and a repeated one overrides the earlier. A
    // single word left at the end is not looked at here; the test for an odd count after the loop
    // refuses it.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--image")
            image = args[i + 1];
        else if (args[i] == "--link")
            banner.androidUrl = args[i + 1];
        else if (args[i] == "--ios-link")
            banner.iosUrl = args[i + 1];
        else if (args[i] == "--name")
            banner.name = args[i + 1];
        else if (args[i] == "--percent" && ParseInt(args[i + 1], percent))
            continue;
        else {
            std::fprintf(stderr, "tilerise-admin: banner: bad argument %s\n", args[i].c_str());
            return 2;
        }
    }
    if (args.size() % 2 != 0 || image.empty() || banner.name.empty() ||
        !IsWebLink(banner.androidUrl) || (!banner.iosUrl.empty() && !IsWebLink(banner.iosUrl))) {
        std::fputs("tilerise-admin: banner needs --image, --name and an http(s) --link\n", stderr);
        return 2;
    }
    // One link may serve both systems: without --ios-link the iOS address is a copy of the other.
    if (banner.iosUrl.empty()) banner.iosUrl = banner.androidUrl;
    std::ifstream file(image, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A file that could not be opened leaves the stream failed. An empty one gets past this test
    // and is refused by the PNG check.
    if (!file) {
        std::fprintf(stderr, "tilerise-admin: cannot read %s\n", image.c_str());
        return 1;
    }
    if (const std::string why = server::CheckBannerPng(bytes.str()); !why.empty()) {
        std::fprintf(stderr, "tilerise-admin: %s: %s\n", image.c_str(), why.c_str());
        return 1;
    }
    banner.imageBase64 = server::Base64Encode(bytes.str());
    int64_t uid = 0;
    if (const auto result = store.SetBanner(package, banner, uid); result != server::kSuccess)
        return Refused(result, "no such game");
    if (percent >= 0) store.SetPercent(package, percent);
    std::printf("banner %lld\n", static_cast<long long>(uid));
    return 0;
}

// Needs at least two arguments, the command and the package, which main checks beforehand. Each
// command but banner also tests its exact argument count, and numbers are parsed inside the
// conditions, so "percent PACKAGE abc" matches nothing and ends at the usage text with status 2.
int Run(server::GameStore& store, const std::vector<std::string>& args) {
    const std::string& command = args[0];
    const std::string& package = args[1];
    if (command == "project" && args.size() == 2) {
        const auto result = store.AddProject(package);
        return result == server::kSuccess ? 0 : Refused(result, "that package already exists");
    }
    // The count is left to Banner, which gets only what follows the package and reports its own
    // misuse.
    if (command == "banner")
        return Banner(store, package, std::vector<std::string>(args.begin() + 2, args.end()));
    if (command == "banner-clear" && args.size() == 2) {
        const auto result = store.ClearBanner(package);
        return result == server::kSuccess ? 0 : Refused(result, "no such game");
    }
    int64_t value = 0;
    if (command == "percent" && args.size() == 3 && ParseInt(args[2], value)) {
        const auto result = store.SetPercent(package, value);
        return result == server::kSuccess ? 0 : Refused(result, "no such game");
    }
    if (command == "csname" && args.size() == 2) {
        std::string name;
        const auto result = store.CreateCsName(package, name);
        if (result != server::kSuccess) return Refused(result, "no such game");
        std::printf("%s\n", name.c_str());
        return 0;
    }
    if (command == "reward" && args.size() == 5 && ParseInt(args[4], value)) {
        // The arguments are reward, PACKAGE, CSNAME, TYPE and VALUE, at positions 0 to 4.
        const auto result = store.QueueReward(package, args[2], args[3], value);
        if (result == server::kNoCsName) return Refused(result, "no such customer-service name");
        return result == server::kSuccess ? 0 : Refused(result, "no such game");
    }
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string where = "tilerise-server.db";
    // The option is recognised only in front of the command. Removing it and its value puts the
    // command at args[0], where Run expects it.
    if (args.size() >= 2 && args[0] == "--db") {
        where = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        // A call without arguments counts as asking for help, so the text goes to stdout with
        // status 0. A command without a package is misuse and goes to stderr with status 2.
        std::fputs(kUsage, args.empty() ? stdout : stderr);
        return args.empty() ? 0 : 2;
    }
    try {
        server::GameStore store(server::OpenDatabase(where));
        // Run before each command, so the tool also works on a database the server has never
        // opened.
        store.CreateSchema();
        return Run(store, args);
    } catch (const server::DatabaseError& error) {
        std::fprintf(stderr, "tilerise-admin: database: %s\n", error.what());
        return 1;
    }
}
