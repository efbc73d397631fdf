// Every building of every theme on its cell, seen as the board camera sees them, in one
// contact sheet: a row per theme, a column per value from 2 to 65536. The sheet is compared
// with its committed reference; and within each theme a greater value's silhouette (its
// building over its cell) is never lower on screen than the one before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/BuildingGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "harness/ImageCheck.h"

using namespace engine;
using imagetest::Picture;

namespace {

constexpr int kThemes = 7;
constexpr int kValues = 16;  // 2 … 65536
constexpr int kWidth = 1600, kHeight = 1400;
constexpr float kPitch = 35;        // the board camera's, in degrees
constexpr float kColumnPitch = 30;  // a cell seen corner-on is 18·√2 ≈ 25.5 wide
constexpr float kMargin = 6;
constexpr int kHeightTolerance = 3;  // pixels a grander building may lose to rounding
const Color kBackground{0.55f, 0.75f, 0.9f, 1};

int ValueAt(int column) { return 2 << column; }

GameObject* AddRenderer(const std::string& name, const std::string& mesh, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(at);
    g->AddComponent<MeshRenderer>()->mesh = mesh;
    return g;
}

bool IsBackground(const Picture& p, int x, int y) {
    const uint8_t* px =
        &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) *
                4];
    const float bg[3] = {kBackground.r, kBackground.g, kBackground.b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(px[c]) - static_cast<int>(std::lround(bg[c] * 255))) > 8)
            return false;
    return true;
}

class BuildingSheet : public imagetest::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        art::RegisterMeshProviders();
    }

    // Draws the sheet into picture_, and where each building's box lies on it into boxes_.
    void DrawSheet();

    // A building's box on the picture, in its rows from the top: its column's strip and its
    // row's band.
    struct Box {
        int x0, x1, top, bottom;
    };
    Picture picture_;
    Box boxes_[kThemes][kValues] = {};
};

void BuildingSheet::DrawSheet() {
    Device::SetScreenSize(kWidth, kHeight);
    const float pitch = kPitch * 3.14159265f / 180;

    // A row is as high as the tallest building seen from the camera, plus its cell's near
    // half below the anchor and a margin.
    float tallest = 0;
    for (int s = 0; s < kThemes; ++s)
        for (int c = 0; c < kValues; ++c) {
            const float h = art::DisplayHeight(s, ValueAt(c));
            ASSERT_GT(h, 0) << "theme " << s << " has no building " << ValueAt(c);
            tallest = std::max(tallest, h);
        }
    // A cell's near corner lies 9·√2 in front of its centre; its top is 1 above the ground.
    const float below = 9 * std::sqrt(2.0f) * std::sin(pitch) + std::cos(pitch) + kMargin / 2;
    const float above =
        (tallest + 1) * std::cos(pitch) + 9 * std::sqrt(2.0f) * std::sin(pitch) + kMargin / 2;
    const float rowPitch = below + above;
    const float sheetWidth = kColumnPitch * kValues, sheetHeight = rowPitch * kThemes;
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const float halfHeight = std::max(sheetHeight / 2, sheetWidth / 2 / aspect) * 1.02f;

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->set_tag("MainCamera");
    camObject->transform()->set_eulerAngles({kPitch, 45, 0});
    camObject->transform()->set_position(camObject->transform()->forward() * -800.0f);
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = halfHeight;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 1600;
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({50, 20, 0});
    sun->AddComponent<Light>();
    RenderSettings::ambientLight = {0.45f, 0.45f, 0.5f, 1};

    // The sheet lies in the plane facing the camera, so every row and column is straight on
    // screen and no building hides another; the light is the same for all of them.
    const Vector3 right = camObject->transform()->right(), up = camObject->transform()->up();
    // Where each cell's centre stands, and the anchor of the sheet's middle.
    const float middle = (below - above) / 2;
    auto anchor = [&](int stage, int column) {
        return right * ((static_cast<float>(column) - (kValues - 1) / 2.0f) * kColumnPitch) +
               up * ((static_cast<float>(kThemes - 1) / 2.0f - static_cast<float>(stage)) *
                         rowPitch +
                     middle);
    };
    for (int s = 0; s < kThemes; ++s)
        for (int c = 0; c < kValues; ++c) {
            const Vector3 at = anchor(s, c);
            AddRenderer("cell", "cell/0", at);
            AddRenderer("building",
                        "building/" + std::to_string(s) + "/" + std::to_string(ValueAt(c)),
                        at + Vector3{0, 1, 0});
        }
    for (int i = 0; i < 2; ++i) World::Frame(1 / 60.0f);

    GlRenderer renderer;
    ASSERT_TRUE(renderer.valid());
    renderer.RenderFrame(kWidth, kHeight);
    ASSERT_TRUE(renderer.ReadPixels(picture_.rgba, picture_.width, picture_.height));
    ASSERT_EQ(picture_.width, kWidth);
    ASSERT_EQ(picture_.height, kHeight);

    // Each building's box on screen: its column's strip, its row's band.
    const float pixelsPerUnit = static_cast<float>(kHeight) / (2 * halfHeight);
    const int halfColumn = static_cast<int>(kColumnPitch * pixelsPerUnit / 2) - 1;
    for (int s = 0; s < kThemes; ++s)
        for (int c = 0; c < kValues; ++c) {
            const Vector3 screen = camera->WorldToScreenPoint(anchor(s, c));
            const int cx = static_cast<int>(screen.x);
            // Rows of the picture count from the top, the screen's from the bottom.
            Box& box = boxes_[s][c];
            box.bottom = kHeight - 1 - static_cast<int>(screen.y - (below - 1) * pixelsPerUnit);
            box.top = kHeight - 1 - static_cast<int>(screen.y + (above - 1) * pixelsPerUnit);
            ASSERT_GE(box.top, 0);
            ASSERT_LT(box.bottom, kHeight);
            box.x0 = std::max(0, cx - halfColumn);
            box.x1 = std::min(kWidth - 1, cx + halfColumn);
        }
}

TEST_F(BuildingSheet, EveryBuildingOfEveryThemeLooksAsBefore) {
    DrawSheet();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(imagetest::MatchesReference(picture_, "building_sheet"));
}

TEST_F(BuildingSheet, AGreaterValueNeverStandsLowerOnScreen) {
    DrawSheet();
    if (HasFatalFailure()) return;
    for (int s = 0; s < kThemes; ++s) {
        int previous = 0;
        for (int c = 0; c < kValues; ++c) {
            const Box& box = boxes_[s][c];
            int first = -1, last = -1;
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.x0; x <= box.x1; ++x)
                    if (!IsBackground(picture_, x, y)) {
                        if (first < 0) first = y;
                        last = y;
                        break;
                    }
            const std::string which =
                "theme " + std::to_string(s) + ", building " + std::to_string(ValueAt(c));
            ASSERT_GE(first, 0) << "nothing is drawn where " << which << " stands";
            // The box holds the whole of it: nothing reaches its top or bottom edge.
            EXPECT_GT(first, box.top) << which << " reaches out of its row";
            EXPECT_LT(last, box.bottom) << which << " reaches out of its row";
            const int height = last - first + 1;
            EXPECT_GE(height, previous - kHeightTolerance)
                << which << " stands " << height << " pixels high, lower than the " << previous
                << " of the one before it (label heights " << art::DisplayHeight(s, ValueAt(c))
                << " and " << (c > 0 ? art::DisplayHeight(s, ValueAt(c - 1)) : 0.0f) << ")";
            previous = height;
        }
    }
}

}  // namespace
