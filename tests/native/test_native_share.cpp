// Sharing on the desktop: which folder the pictures go to, and that saving one never replaces
// a picture the player already has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../unit/ScratchDir.h"
#include "engine/platform/native/NativeShare.h"
#include "engine/render/PngWriter.h"
#include "engine/sdk/Share.h"

using namespace engine;

namespace {

// The text has the form of the XDG user-dirs file, and the home folder is passed in, so the result
// does not depend on the machine running the test.
TEST(NativeShare, ThePicturesFolderComesFromTheUserDirectories) {
    struct Case {
        const char* userDirs;
        const char* folder;  // empty: fall back to ~/Pictures
    };
    // $HOME becomes the given home folder and a trailing slash is dropped. A commented line, the
    // bare home folder, a relative path and an unclosed quote each count as no setting at all.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ana/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // switched off
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},  // no closing quote
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeShare::PicturesFolderFrom(c.userDirs, "/home/ana"), c.folder) << c.userDirs;
}

// Neither "Pictures" nor "new" exists yet, so the first save has to create both levels. The second
// save asks for the same name and must get a numbered one.
TEST(NativeShare, SavingKeepsEveryEarlierPictureAndMakesTheFolder) {
    ScratchDir scratch;
    const std::string folder = (scratch.Path() / "Pictures" / "new").string();
    Texture picture("shot", 4, 2);
    for (size_t i = 0; i < picture.pixels().size(); ++i)
        picture.pixels()[i] = static_cast<uint8_t>(i * 7);
    const Share::Result first = FolderShare::SavePng(picture, folder, "ScreenShot");
    const Share::Result second = FolderShare::SavePng(picture, folder, "ScreenShot");
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(std::filesystem::path(first.path).filename(), "ScreenShot.png");
    EXPECT_EQ(std::filesystem::path(second.path).filename(), "ScreenShot-2.png");
    const std::optional<std::string> png =
        PngWriter::Encode(picture.pixels().data(), picture.pixels().size(), 4, 2);
    ASSERT_TRUE(png);
    // Only the size is compared with a fresh encoding, which is enough to notice an empty or
    // cut-off file.
    EXPECT_EQ(std::filesystem::file_size(first.path), png->size());

    // An empty folder is also what PicturesFolderFrom returns when it finds no usable setting.
    // Saving there must fail and say why.
    const Share::Result refused = FolderShare::SavePng(picture, "", "ScreenShot");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());
}

}  // namespace
