// How a stage card's picture turns from its locked grey to colour: an image with the reveal
// material draws its sprite over the bottom part given by "_Progress" and the locked picture
// over the rest, each image with a material of its own.
#include <nlohmann/json.hpp>

#include "DrawnQuads.h"
#include "UiTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/ui/Material.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;
using enginetest::At;
using enginetest::Quad;
using enginetest::Quads;

namespace {

class RevealMaterialTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        colour = std::make_shared<Texture>("colour", 100, 100);
        grey = std::make_shared<Texture>("grey", 100, 100);
        colourAtlas = std::make_shared<SpriteAtlas>("Test/Colour", colour);
        greyAtlas = std::make_shared<SpriteAtlas>("Test/Grey", grey);
        colourAtlas->AddSprite("city", {0, 0, 100, 100});
        greyAtlas->AddSprite("city", {0, 0, 100, 100});
        SpriteAtlas::Register("Test/Colour", colourAtlas);
    }
    void TearDown() override {
        SpriteAtlas::Register("Test/Colour", nullptr);
        UiTest::TearDown();
    }
    // A 200 x 400 picture with the reveal material, as a scene file names it.
    Image* Picture() {
        GameObject* g = Resources::Build(nlohmann::json::parse(R"({"name": "Thumb",
            "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [100, 100], "sizeDelta": [200, 400]},
            "components": [{"type": "Image", "atlas": "Test/Colour", "sprite": "city",
                            "material": "UI/Reveal"}]})"),
                                         canvas->transform());
        return g ? g->GetComponent<Image>() : nullptr;
    }
    std::vector<Quad> Draw() {
        BuildInterfaceDrawList(list);
        return Quads(list);
    }

    GameObject* canvas = nullptr;
    std::shared_ptr<Texture> colour, grey;
    std::shared_ptr<SpriteAtlas> colourAtlas, greyAtlas;
    UiDrawList list;
};

}  // namespace

TEST_F(RevealMaterialTest, ProgressSplitsThePictureIntoColourBelowAndLockedAbove) {
    Image* image = Picture();
    ASSERT_TRUE(image && image->material());
    EXPECT_EQ(image->material()->shader(), Material::kReveal);
    image->material()->SetTexture("_LockedTex", greyAtlas->GetSprite("city"));

    struct Case {
        float progress;
        std::vector<const Texture*> textures;  // in drawing order; nullptr the seam
        float split;                           // height of the colour part
    };
    const Case cases[] = {
        {0, {grey.get()}, 0},
        {0.25f, {colour.get(), grey.get(), nullptr}, 100},
        {1, {colour.get()}, 400},
        {1.5f, {colour.get()}, 400},
    };
    for (const Case& c : cases) {
        image->material()->SetFloat("_Progress", c.progress);
        const std::vector<Quad> q = Draw();
        ASSERT_EQ(q.size(), c.textures.size()) << c.progress;
        for (size_t i = 0; i < q.size(); ++i)
            EXPECT_EQ(q[i].cmd->texture, c.textures[i]) << c.progress;
        if (c.split > 0) {
            EXPECT_FLOAT_EQ(q[0].rect.y, 100) << c.progress;
            EXPECT_FLOAT_EQ(q[0].rect.height, c.split) << c.progress;
        }
        if (c.progress > 0 && c.progress < 1) {
            // The two parts meet, and each shows its own part of its picture.
            EXPECT_FLOAT_EQ(q[1].rect.y, 100 + c.split);
            EXPECT_FLOAT_EQ(q[1].rect.height, 400 - c.split);
            EXPECT_FLOAT_EQ(q[0].uvTR.y, 1 - c.progress) << "rows count from the top";
            EXPECT_FLOAT_EQ(q[1].uvBL.y, 1 - c.progress);
            EXPECT_NEAR(q[2].rect.y + q[2].rect.height / 2, 100 + c.split, 0.01) << "the seam";
        }
    }
}

TEST_F(RevealMaterialTest, WithoutALockedPictureTheSpriteStandsInDarkened) {
    Image* image = Picture();
    ASSERT_TRUE(image && image->material());
    const std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u) << "an unset progress reads as 0";
    EXPECT_EQ(q[0].cmd->texture, colour.get());
    EXPECT_LT(q[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(q[0].color.a, 1);
}

TEST_F(RevealMaterialTest, EveryImageHasAMaterialOfItsOwn) {
    Image* first = Picture();
    Image* second = Picture();
    ASSERT_TRUE(first && second && first->material() && second->material());
    first->material()->SetFloat("_Progress", 1);
    EXPECT_TRUE(first->material()->HasProperty("_Progress"));
    EXPECT_FALSE(second->material()->HasProperty("_Progress"));
    EXPECT_FLOAT_EQ(second->material()->GetFloat("_Progress"), 0);

    // A copy of the object gets a fresh one of the same kind; an image without one has none.
    GameObject* copy =
        Resources::Build(Resources::Serialize(first->gameObject()), canvas->transform());
    Image* copied = copy->GetComponent<Image>();
    ASSERT_TRUE(copied->material());
    EXPECT_NE(copied->material(), first->material());
    EXPECT_EQ(copied->material()->shader(), Material::kReveal);
    EXPECT_EQ(Panel("Plain", canvas, At(0, 0, 10, 10))->GetComponent<Image>()->material(), nullptr);
}
