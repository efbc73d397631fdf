// Device facts: what OpenURL lets through, the safe area, the device identifier, the data
// and program folders, and type names.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceFolders.h"
#include "engine/platform/TypeName.h"
#include "engine/storage/MemoryStore.h"

using engine::Device;
using engine::DeviceFolders;

namespace {

// Device keeps its state in statics that outlive a test, so it is reset on both sides of each one.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override {
        // A test's opener may capture its local variables by reference, so it must be gone before
        // another test can call it.
        Device::SetUrlOpener(nullptr);
        Device::Reset();
    }
};

namespace probe {
struct Named {};
template <typename T>
struct Box {};
}  // namespace probe
// Sits directly in the unnamed namespace, whereas the types in probe are one level deeper, so both
// spellings can be checked.
struct Unnamed {};

}  // namespace

TEST_F(DeviceTest, OpenURLTakesOnlyWebAddressesWithAHost) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme may be in capitals but must be http or https, followed by two slashes and a host.
    // Raw spaces and control characters are refused, while an escaped %20 passes. The string with
    // a zero byte needs its explicit length of 27 (25 for the address, then the zero and the x);
    // otherwise it would end at the zero and look like a valid address.
    const Case cases[] = {
        {"https://tilerise.example/review", true},
        {"http://tilerise.example", true},
        {"HTTPS://tilerise.example/games?id=1&x=2", true},
        {"https://tilerise.example/a%20b", true},
        {"", false},
        {"tilerise.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@tilerise.example", false},
        {"ftp://tilerise.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"http:/tilerise.example", false},
        {"https://tilerise.example/a b", false},
        {"https://tilerise.example/\n--new-window", false},
        {"https://tilerise.example/\t", false},
        {std::string("https://tilerise.example/\0x", 27), false},
        {"https://tilerise.example/\x7f", false},
        {"-https://tilerise.example", false},
        {" https://tilerise.example", false},
    };
    std::vector<std::string> handed;
    // Stands in for the real opener, so no browser starts, and records exactly what Device hands
    // on.
    Device::SetUrlOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    // Comparing whole lists shows that accepted addresses arrive unchanged and in order, and that
    // a refused one never reaches the opener, which the return value alone would not tell.
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(Device::OpenedUrls(), expected);
}

TEST_F(DeviceTest, AFailingOpenerIsReported) {
    // The address itself is acceptable, so the false can only come from the opener's own answer.
    Device::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Device::OpenURL("https://tilerise.example"));
}

TEST_F(DeviceTest, TheSafeAreaIsTheWholeScreenUntilTheBackendSaysOtherwise) {
    Device::SetScreenSize(720, 1560);
    EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 0, 720, 1560}));
    // Once set, the area no longer follows the screen: the change to a height of 1600 leaves it at
    // 40 and 1450. Reset drops both, back to the full 1080 x 1920.
    Device::SetSafeArea({0, 40, 720, 1450});
    Device::SetScreenSize(720, 1600);
    EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 40, 720, 1450}));
    Device::Reset();
    EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 0, 1080, 1920}));
}

TEST_F(DeviceTest, TheIdentifierIsKeptInTheStoreItIsHanded) {
    engine::MemoryStore store;
    // The store has to be handed over before the identifier is first asked for, so that the new
    // one is written there.
    Device::KeepIdentifierIn(store);
    const std::string id = Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // No character outside the set means the identifier is lowercase hexadecimal throughout, the
    // form a stored one must have to be accepted later.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(store.GetText("device.uniqueIdentifier"), id);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    // A new run on the same store reads it back.
    Device::Reset();
    Device::KeepIdentifierIn(store);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    // Another install makes its own.
    Device::Reset();
    engine::MemoryStore other;
    Device::KeepIdentifierIn(other);
    EXPECT_NE(Device::deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, AMangledIdentifierIsReplaced) {
    // Each value breaks one part of the form: the first is not hexadecimal, the second has the
    // right length but capitals, and the third has the right digits but only 16 of them.
    for (const char* stored :
         {"not an id", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef"}) {
        engine::MemoryStore store;
        store.SetText("device.uniqueIdentifier", stored);
        // Forgets the identifier made in the previous pass, which would otherwise be returned
        // without looking at this store.
        Device::Reset();
        Device::KeepIdentifierIn(store);
        const std::string made = Device::deviceUniqueIdentifier();
        EXPECT_NE(made, stored);
        EXPECT_EQ(made.size(), 32u);
        EXPECT_EQ(store.GetText("device.uniqueIdentifier"), made);
    }
}

TEST_F(DeviceTest, WithoutAStoreTheIdentifierLastsForTheRun) {
    const std::string id = Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
    // With no store to read from, Reset loses the identifier for good and the next call makes a
    // different one.
    Device::Reset();
    EXPECT_NE(Device::deviceUniqueIdentifier(), id);
}

TEST(DeviceFolders, TheDataFolderFallsBackToTheUserDatabaseWithoutHome) {
    // A user the database does not know has no home at all, and so no data folder.
    const passwd* user = getpwuid(getuid());
    // The expected path is worked out from the account running the test, so it holds on any
    // machine. The directory is copied into a string at once, because a later getpwuid call may
    // overwrite the record.
    const std::string fromDatabase =
        user && *user->pw_dir ? std::string(user->pw_dir) + "/.local/share/game" : "";
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // XDG_DATA_HOME comes before HOME, but a relative path in it is ignored. An empty HOME counts
    // as unset, and both lead to the user database.
    const Case cases[] = {
        {nullptr, "/home/p", "/home/p/.local/share/game"},
        {"/data/xdg", nullptr, "/data/xdg/game"},
        {nullptr, nullptr, fromDatabase},
        {nullptr, "", fromDatabase},
        {"relative", "", fromDatabase},
    };
    for (const Case& c : cases) {
        // Both variables are set or cleared for each row, so the environment the tests run in
        // cannot affect the result.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DeviceFolders::DataFolder("game"), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(DeviceFolders, TheProgramFolderHoldsTheRunningProgram) {
    const std::filesystem::path folder = DeviceFolders::ProgramFolder();
    ASSERT_TRUE(folder.is_absolute()) << folder;
    // Relies on the test program being called unit_tests; renaming the executable breaks this
    // check.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "unit_tests")) << folder;
}

TEST(TypeNames, AreSpelledAsInTheSource) {
    // typeid(...).name() may give an encoded name, so TypeName has to restore namespaces, template
    // arguments and the unnamed namespace as readable text.
    EXPECT_EQ(engine::TypeName(typeid(engine::MemoryStore)), "engine::MemoryStore");
    EXPECT_EQ(engine::TypeName(typeid(probe::Named)), "(anonymous namespace)::probe::Named");
    EXPECT_EQ(engine::TypeName(typeid(probe::Box<int>)), "(anonymous namespace)::probe::Box<int>");
    EXPECT_EQ(engine::TypeName(typeid(Unnamed)), "(anonymous namespace)::Unnamed");
    EXPECT_EQ(engine::TypeName(typeid(int)), "int");
}
