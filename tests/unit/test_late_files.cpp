// Files that arrive while the game runs (the browser's packages after the title): what was
// found missing is looked for again after Resources::Arrived, and only then.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "app/GameBoot.h"
#include "engine/core/Resources.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

// Checks that a missing resource stays missing until its arrival is announced, and how often the
// miss is made known. The scratch folder is the only search path and starts empty, so a file
// exists for the engine only once Arrive has copied it in. Copying alone changes nothing; the call
// to Resources::Arrived has to follow.
class LateFilesTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Resources::SearchPaths();
        engine::Resources::SetSearchPaths({dir_.Path().string()});
        // Drops atlases that earlier tests loaded, which would otherwise be found without any
        // file.
        engine::SpriteAtlas::ClearLoaded();
    }
    void TearDown() override {
        // The handler refers to a local list of the test body, so it must not outlast the case.
        engine::Resources::SetMissingHandler(nullptr);
        engine::Resources::SetSearchPaths(saved_);
        engine::SpriteAtlas::ClearLoaded();
    }
    // Copies a shipped file into the scratch asset folder, as a package's arrival would.
    void Arrive(const std::string& resource) {
        for (const std::string& dir : AssetDirs())
            if (std::filesystem::exists(dir + "/" + resource)) {
                std::filesystem::create_directories((dir_.Path() / resource).parent_path());
                std::filesystem::copy_file(dir + "/" + resource, dir_.Path() / resource);
                return;
            }
        // FAIL leaves only this helper; the calling test runs on.
        FAIL() << resource << " is not shipped";
    }
    ScratchDir dir_;
    std::vector<std::string> saved_;
};

TEST_F(LateFilesTest, AnAtlasMissingAtFirstIsAskedForAndLoadsAfterItsArrival) {
    std::vector<std::string> asked;
    engine::Resources::SetMissingHandler([&](const std::string& path) { asked.push_back(path); });
    const std::string atlas = "UI Textures/panorama1";
    EXPECT_EQ(engine::SpriteAtlas::LoadSprite(atlas, "panorama"), nullptr);
    // Exactly one request, under the name without an extension, although the atlas consists of two
    // files.
    EXPECT_EQ(asked, std::vector<std::string>{atlas}) << "the platform hears what to fetch";

    Arrive(atlas + ".json");
    Arrive(atlas + ".png");
    EXPECT_EQ(engine::SpriteAtlas::LoadSprite(atlas, "panorama"), nullptr)
        << "a failure is kept until something arrives";
    engine::Resources::Arrived();
    EXPECT_NE(engine::SpriteAtlas::LoadSprite(atlas, "panorama"), nullptr);
}

TEST_F(LateFilesTest, WithoutAHandlerAMissingFileIsReportedOnceAsBefore) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine::Resources::LoadBytes("Table/Nothing"));
    EXPECT_FALSE(engine::Resources::LoadBytes("Table/Nothing"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Table/Nothing"), std::string::npos) << err;
    // The first and last positions agree only if the name occurs once, so the second load stayed
    // silent.
    EXPECT_EQ(err.find("Table/Nothing"), err.rfind("Table/Nothing")) << err;
}

}  // namespace
