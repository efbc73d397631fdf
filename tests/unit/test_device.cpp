// Device facts: what OpenURL lets through, the safe area, and the device identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"

using engine::Device;
using engine::PlayerPrefs;

namespace {

// Device and PlayerPrefs keep static state, so each test begins with a reset device and its own
// in-memory store.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        PlayerPrefs::OpenMemory("device-test");
    }
    void TearDown() override {
        // A test's opener may capture its local variables by reference, so it must not stay
        // installed after the test returns.
        Device::SetUrlOpener(nullptr);
        Device::Reset();
        PlayerPrefs::Close();
    }
};

}  // namespace

TEST_F(DeviceTest, OpenURLTakesOnlyWebAddressesWithAHost) {
    struct Case {
        // A std::string rather than a C string, because one case holds a zero byte. Its explicit
        // length of 27 keeps that byte and the x after it, which would otherwise be cut off.
        std::string url;
        bool opens;
    };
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
    // Accepts whatever it is given, so a false from OpenURL in this test can only come from the
    // address check.
    Device::SetUrlOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    // Refused addresses never reach the opener, and accepted ones arrive in order and unaltered,
    // with the upper-case scheme kept.
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(Device::OpenedUrls(), expected);
}

TEST_F(DeviceTest, AFailingOpenerIsReported) {
    // The address itself is acceptable, so the false comes from the opener's own result.
    Device::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Device::OpenURL("https://tilerise.example"));
}

TEST_F(DeviceTest, TheSafeAreaIsTheWholeScreenUntilTheBackendSaysOtherwise) {
    Device::SetScreenSize(720, 1560);
    EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 0, 720, 1560}));
    Device::SetSafeArea({0, 40, 720, 1450});
    // A later change of screen size must not replace an area that was set explicitly.
    Device::SetScreenSize(720, 1600);
    EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 40, 720, 1450}));
    Device::Reset();
    EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 0, 1080, 1920}));
}

TEST_F(DeviceTest, TheIdentifierIsMadeOnceAndKeptInThePlainStore) {
    const std::string id = Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    // A new run on the same store reads it back.
    Device::Reset();
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    // Another install makes its own.
    Device::Reset();
    // Opening a memory store again starts it empty, even under the same name, so there is no
    // identifier to read back.
    PlayerPrefs::OpenMemory("device-test");
    EXPECT_NE(Device::deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, AMangledIdentifierIsReplaced) {
    // Written before the first request in this test, so Device meets the bad text when it first
    // looks for a stored identifier.
    PlayerPrefs::Plain().SetText("device.uniqueIdentifier", "not an id");
    const std::string second = Device::deviceUniqueIdentifier();
    EXPECT_NE(second, "not an id");
    EXPECT_EQ(second.size(), 32u);
    // The replacement must be saved too, or the next run would make yet another one.
    EXPECT_EQ(PlayerPrefs::Plain().GetText("device.uniqueIdentifier"), second);
}
