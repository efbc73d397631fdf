// The shared art the build draws and the templates made from it: every sprite the screens
// name is in the interface atlas, every building has its icon, every stage its thumbnails,
// the land tiles carry a model and a number for every value, and the effects play and
// switch themselves off so that their pools get them back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "WorldTest.h"
#include "app/GameBoot.h"
#include "art/ArtTemplates.h"
#include "art/BuildingGenerator.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextureFile.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr int kStages = 7;
constexpr int kValues = 16;

// Sprite names the game's code asks the interface atlas for, and the pieces every screen
// is built from.
const char* const kInterfaceSprites[] = {
    // boosters and rewards
    "icon_skill1",
    "icon_skill2",
    "icon_skill3",
    "icon_skill4",
    // sound switches of the settings popup
    "icon_sound_on",
    "icon_sound_off",
    "icon_music_on",
    "icon_music_off",
    // the lobby's game-services buttons
    "games_leaderboards_white",
    "games_achievements_white",
    // buttons, panels, the dimming layer
    "btn_yellow",
    "btn_blue",
    "btn_gray",
    "btn_red",
    "btn_close",
    "popup_panel",
    "dim",
    "loading",
    // icons of the bars and popups
    "icon_pause",
    "icon_camera",
    "icon_mission",
    "icon_shop",
    "icon_present",
    "icon_present_open",
    "icon_home",
    "icon_retry",
    "icon_close",
    "icon_lock",
    "icon_star",
    "icon_coin",
};

// Sliced pieces keep their corners when stretched; a panel or button without borders
// would stretch its rounded corners with it.
const char* const kSlicedSprites[] = {"popup_panel", "panel_inset", "panel_dark",
                                      "btn_yellow",  "btn_blue",    "btn_gray",
                                      "btn_red",     "bar_bg",      "bar_fill"};

// Every sprite that a committed scene or template names in the interface atlas.
void CollectSpriteNames(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        auto atlas = node.find("atlas");
        auto sprite = node.find("sprite");
        if (atlas != node.end() && sprite != node.end() && atlas->is_string() &&
            sprite->is_string() && atlas->get<std::string>() == "UI Atlas")
            out.insert(sprite->get<std::string>());
        for (auto& [key, child] : node.items()) CollectSpriteNames(child, out);
    } else if (node.is_array()) {
        for (auto& child : node) CollectSpriteNames(child, out);
    }
}

// The alpha of a texture's pixel (rows from the top).
int AlphaAt(const Texture& t, int x, int y) {
    return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3];
}

// The generated art is read the way the game reads it: through the asset folders.
class ArtAssetsTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::SetSearchPaths(AssetDirs());
        SpriteAtlas::ClearLoaded();
    }
    void TearDown() override {
        SpriteAtlas::ClearLoaded();
        WorldTest::TearDown();
    }
};

TEST_F(ArtAssetsTest, TheInterfaceAtlasHoldsEverySpriteTheScreensName) {
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load("UI Atlas");
    ASSERT_NE(atlas, nullptr) << "the build did not draw \"UI Atlas\"";
    for (const char* name : kInterfaceSprites) EXPECT_NE(atlas->GetSprite(name), nullptr) << name;

    std::set<std::string> named;
    const std::filesystem::path assets = std::filesystem::path(TILERISE_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json doc = json::parse(in, nullptr, false);
        if (!doc.is_discarded()) CollectSpriteNames(doc, named);
    }
    for (const std::string& name : named)
        EXPECT_NE(atlas->GetSprite(name), nullptr) << name << " is named by a committed asset";
}

TEST_F(ArtAssetsTest, PanelsAndButtonsAreSlicedWithinTheirSprites) {
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load("UI Atlas");
    ASSERT_NE(atlas, nullptr);
    for (const char* name : kSlicedSprites) {
        std::shared_ptr<Sprite> s = atlas->GetSprite(name);
        ASSERT_NE(s, nullptr) << name;
        const Sprite::Border b = s->border();
        EXPECT_TRUE(s->hasBorder()) << name;
        // The middle must be left to stretch.
        EXPECT_LT(b.left + b.right, s->rect().width) << name;
        EXPECT_LT(b.bottom + b.top, s->rect().height) << name;
    }
}

TEST_F(ArtAssetsTest, EveryBuildingHasAnIconOnAClearBackground) {
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load("UI Building_Icons");
    ASSERT_NE(atlas, nullptr) << "the build did not draw \"UI Building_Icons\"";
    EXPECT_EQ(atlas->spriteCount(), static_cast<size_t>(kStages * kValues));
    const Texture& page = *atlas->texture();
    for (int stage = 1; stage <= kStages; ++stage)
        for (int i = 0; i < kValues; ++i) {
            const std::string name =
                "BIcon_" + std::to_string(stage) + "_" + std::to_string(2 << i);
            std::shared_ptr<Sprite> icon = atlas->GetSprite(name);
            ASSERT_NE(icon, nullptr) << name;
            const Rect r = icon->rect();
            EXPECT_EQ(r.width, 128) << name;
            EXPECT_EQ(r.height, 128) << name;
            const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
            const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
            EXPECT_EQ(AlphaAt(page, x0, y0), 0) << name << ": corner not transparent";
            EXPECT_EQ(AlphaAt(page, x0 + w - 1, y0), 0) << name << ": corner not transparent";
            int solid = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) solid += AlphaAt(page, x, y) > 200;
            // Even the slimmest tower covers a fair part of its square.
            EXPECT_GT(solid, w * h / 25) << name << ": almost nothing drawn";
        }
}

TEST_F(ArtAssetsTest, EveryStageHasAColourThumbnailAndADarkerGreyOne) {
    for (int stage = 1; stage <= kStages; ++stage) {
        const std::string stem = "UI Textures/thumb" + std::to_string(stage);
        std::shared_ptr<Texture> colour = LoadTextureFile(stem);
        std::shared_ptr<Texture> grey = LoadTextureFile(stem + "_gray");
        ASSERT_NE(colour, nullptr) << stem;
        ASSERT_NE(grey, nullptr) << stem << "_gray";
        EXPECT_EQ(colour->width(), 512);
        EXPECT_EQ(colour->height(), 512);
        ASSERT_EQ(grey->width(), colour->width());
        ASSERT_EQ(grey->height(), colour->height());
        double colourLight = 0, greyLight = 0, spread = 0, greySpread = 0;
        const auto& c = colour->pixels();
        const auto& g = grey->pixels();
        for (size_t i = 0; i < c.size(); i += 4) {
            colourLight += c[i] + c[i + 1] + c[i + 2];
            greyLight += g[i] + g[i + 1] + g[i + 2];
            spread += std::max({c[i], c[i + 1], c[i + 2]}) - std::min({c[i], c[i + 1], c[i + 2]});
            greySpread +=
                std::max({g[i], g[i + 1], g[i + 2]}) - std::min({g[i], g[i + 1], g[i + 2]});
        }
        const double pixels = static_cast<double>(c.size() / 4);
        EXPECT_GT(spread / pixels, 20) << stem << " has hardly any colour";
        EXPECT_LT(greySpread / pixels, 1.5) << stem << "_gray is not grey";
        EXPECT_LT(greyLight, colourLight * 0.8) << stem << "_gray is not darker";
    }
}

class ArtTemplatesTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        art::RegisterArtTemplates();
    }

    static const json* Component(const json& node, const std::string& type) {
        if (auto it = node.find("components"); it != node.end())
            for (const json& c : *it)
                if (c.value("type", "") == type) return &c;
        return nullptr;
    }
    // How the board camera sees a point: across and up on screen, and how far away.
    struct Seen {
        float x, y, depth;
    };
    static Seen SeenFromBoard(Vector3 p) {
        const Quaternion camera = Quaternion::Euler(35, 45, 0);
        return {Vector3::Dot(p, camera * Vector3::right()), Vector3::Dot(p, camera * Vector3::up()),
                Vector3::Dot(p, camera * Vector3::forward())};
    }
    // What is wrong with where a number stands over its building, seen from the board: it
    // must be centred over its tile and no part of the building may cover it. Empty when
    // all is well.
    static std::string NumberHiddenBy(const Mesh& building, const json& number, int value) {
        const json& pos = number["transform"]["position"];
        const Seen label =
            SeenFromBoard({pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()});
        if (std::fabs(label.x - SeenFromBoard({}).x) > 0.01f) return "not centred over its tile";
        std::shared_ptr<const Mesh> plate =
            MeshLibrary::Get("label/" + std::to_string(std::to_string(value).size()));
        const float halfW = (plate->boundsMax.x - plate->boundsMin.x) / 2;
        const float halfH = (plate->boundsMax.y - plate->boundsMin.y) / 2;
        for (const Vector3& v : building.positions) {
            const Seen s = SeenFromBoard(v);
            if (std::fabs(s.x - label.x) < halfW && std::fabs(s.y - label.y) < halfH &&
                s.depth < label.depth)
                return "hidden by its building";
        }
        return "";
    }
    static const json* Child(const json& node, const std::string& name) {
        if (auto it = node.find("children"); it != node.end())
            for (const json& c : *it)
                if (c.value("name", "") == name) return &c;
        return nullptr;
    }
};

TEST_F(ArtTemplatesTest, EachStagesLandTileHasEveryBuildingWithItsNumber) {
    for (int stage = 0; stage < kStages; ++stage) {
        const std::string path = "Prefabs/landTile" + std::to_string(stage + 1);
        const Template* tile = Resources::LoadTemplate(path);
        ASSERT_NE(tile, nullptr) << path;
        const json& tree = tile->tree();
        EXPECT_EQ(tree.value("tag", ""), "Tile") << path;
        for (const char* type : {"BoxCollider", "LandTile", "LandTileAnimator"})
            EXPECT_NE(Component(tree, type), nullptr) << path << " lacks " << type;
        ASSERT_EQ(tree["children"].size(), static_cast<size_t>(kValues)) << path;
        for (int i = 0; i < kValues; ++i) {
            const int value = 2 << i;
            const std::string name = "metro-" + std::to_string(value);
            const json* model = Child(tree, name);
            ASSERT_NE(model, nullptr) << path << " lacks " << name;
            const json* height = Component(*model, "BuildHeightInterpolation");
            ASSERT_NE(height, nullptr) << path << "/" << name;
            EXPECT_FLOAT_EQ(height->value("heightInterpolation", -1.0f),
                            art::DisplayHeight(stage, value));
            const json* renderer = Component(*model, "MeshRenderer");
            ASSERT_NE(renderer, nullptr) << path << "/" << name;
            std::shared_ptr<const Mesh> mesh = MeshLibrary::Get(renderer->value("mesh", ""));
            ASSERT_NE(mesh, nullptr) << path << "/" << name << " names no model";
            EXPECT_GT(mesh->TriangleCount(), 0u);
            const json* number = Child(*model, "number");
            ASSERT_NE(number, nullptr) << path << "/" << name << " has no number";
            const json* text = Component(*number, "TextMesh");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->value("text", ""), std::to_string(value));
            EXPECT_EQ(NumberHiddenBy(*mesh, *number, value), "") << path << "/" << name;
        }
    }
}

TEST_F(ArtTemplatesTest, ALandTileBuildsIntoTheObjectsTheBoardLooksUp) {
    GameObject* tile = Instantiate(Resources::LoadTemplate("Prefabs/landTile4"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->CompareTag("Tile"));
    EXPECT_NE(tile->GetComponent<BoxCollider>(), nullptr);
    for (int i = 0; i < kValues; ++i) {
        const std::string path = "metro-" + std::to_string(2 << i);
        Transform* model = tile->transform()->Find(path);
        ASSERT_NE(model, nullptr) << path;
        // Nothing shows until the tile is given its value.
        EXPECT_FALSE(model->gameObject()->activeSelf()) << path;
        Transform* number = tile->transform()->Find(path + "/number");
        ASSERT_NE(number, nullptr) << path;
        EXPECT_TRUE(number->gameObject()->activeSelf()) << path;
        auto* text = number->gameObject()->GetComponent<TextMesh>();
        ASSERT_NE(text, nullptr) << path;
        EXPECT_EQ(text->text, std::to_string(2 << i));
    }
}

TEST_F(ArtTemplatesTest, EveryNumberPlateFitsOverItsCell) {
    for (int digits = 1; digits <= 5; ++digits) {
        std::shared_ptr<const Mesh> plate = MeshLibrary::Get("label/" + std::to_string(digits));
        ASSERT_NE(plate, nullptr) << digits;
        const float width = plate->boundsMax.x - plate->boundsMin.x;
        EXPECT_LT(width, 18.0f) << digits << " digits overflow the cell";
        // Wide enough for its figures (about 0.6 em each).
        EXPECT_GT(width, 0.6f * art::NumberLetterSize(digits) * static_cast<float>(digits))
            << digits;
        // It faces the reader (−z) from just behind the figures.
        EXPECT_LT(plate->normals.front().z, -0.99f);
        EXPECT_GT(plate->boundsMin.z, 0.0f);
    }
}

struct EffectCase {
    const char* path;
    bool looping;
};

class EffectTemplateTest : public ArtTemplatesTest, public testing::WithParamInterface<EffectCase> {
protected:
    // Particles of the effect's parts (its children), which its root must outlast.
    static size_t PartsInFlight(const GameObject* effect) {
        size_t n = 0;
        for (const auto& child : effect->children())
            for (const ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>(true))
                n += ps->particles().size();
        return n;
    }
    static size_t InFlight(const GameObject* effect) {
        size_t n = PartsInFlight(effect);
        for (const ParticleSystem* ps : effect->GetComponents<ParticleSystem>())
            n += ps->particles().size();
        return n;
    }
};

TEST_P(EffectTemplateTest, PlaysWhenSwitchedOnAndSwitchesItselfOffWhenDone) {
    const EffectCase& c = GetParam();
    GameObject* effect = Instantiate(Resources::LoadTemplate(c.path));
    ASSERT_NE(effect, nullptr) << c.path;
    ASSERT_NE(effect->GetComponent<ParticleSystem>(), nullptr)
        << c.path << ": nothing switches it off";

    // Twice: a pooled effect is switched on again after it has switched itself off.
    for (int play = 0; play < 2; ++play) {
        effect->SetActive(true);
        Frames(6);
        EXPECT_GT(InFlight(effect), 0u) << c.path << " play " << play;
        if (c.looping) {
            // A highlight stays on as long as the board wants it, and goes off once stopped.
            Frames(5 * 60);
            EXPECT_TRUE(effect->activeSelf()) << c.path;
            EXPECT_GT(InFlight(effect), 0u) << c.path;
            effect->GetComponent<ParticleSystem>()->Stop();
        }
        size_t partsBeforeOff = 0;
        int frames = 0;
        while (effect->activeSelf() && frames < 4 * 60) {
            EXPECT_EQ(effect->GetComponentsInChildren<ParticleSystem>(true).size(),
                      effect->GetComponentsInChildren<ParticleSystem>().size())
                << c.path << ": a part switched itself off and would stay off in the pool";
            partsBeforeOff = PartsInFlight(effect);
            Frames(1);
            ++frames;
        }
        EXPECT_FALSE(effect->activeSelf()) << c.path << " never switched off";
        // Nothing is cut short: every part had finished before the effect went off.
        EXPECT_EQ(partsBeforeOff, 0u) << c.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTemplateTest,
                         testing::Values(EffectCase{"Prefabs/Effect/NonClickArea_effect_Obj", true},
                                         EffectCase{"Prefabs/Effect/ClickArea_effect_Obj", true},
                                         EffectCase{"Prefabs/Effect/item4Effect_Obj", false},
                                         EffectCase{"Prefabs/Effect/tile_destroy_Obj", false},
                                         EffectCase{"Prefabs/Effect/tile_destroysingle_Obj",
                                                    false}),
                         [](const testing::TestParamInfo<EffectCase>& info) {
                             const std::string path = info.param.path;
                             return path.substr(path.rfind('/') + 1);
                         });

TEST_F(ArtTemplatesTest, TheRisingTextShowsAPlus) {
    const Template* rising = Resources::LoadTemplate("Prefabs/risingText");
    ASSERT_NE(rising, nullptr);
    EXPECT_NE(Component(rising->tree(), "risingText"), nullptr);
    const json* text = Component(rising->tree(), "TextMesh");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->value("text", ""), "+");
}

}  // namespace
