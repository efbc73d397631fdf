#include "Panorama.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ModelShot.h"
#include "Painter.h"
#include "SoftwareRaster.h"
#include "art/ArtRandom.h"
#include "art/BuildingGenerator.h"
#include "art/MeshBuilder.h"

namespace artgen {

namespace {

using art::Rgb;

// Lower than the board's camera, so the cities read as a skyline.
constexpr float kPitch = 24, kYaw = 45;
constexpr int kQuality = 2;
constexpr int kWidth = Panorama::kStages * Panorama::kSlot + 2 * Panorama::kMargin;
// The ground's top edge, in rows from the top of the picture.
constexpr int kGroundLine = Panorama::kHeight - 118;
// The lobby's background: the top row of the sky everywhere.
const Color kTopColour = Rgb(191, 227, 240);

// Each city under its own light near the horizon, as its stage picture has it.
struct Sky {
    Color middle, horizon;
};
const Sky kSkies[Panorama::kStages] = {
    {Rgb(255, 200, 160), Rgb(255, 228, 182)}, {Rgb(150, 200, 246), Rgb(255, 226, 196)},
    {Rgb(160, 210, 240), Rgb(222, 240, 232)}, {Rgb(196, 160, 210), Rgb(255, 176, 146)},
    {Rgb(186, 180, 190), Rgb(226, 206, 186)}, {Rgb(120, 186, 244), Rgb(196, 232, 255)},
    {Rgb(126, 118, 200), Rgb(196, 150, 214)},
};

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A colour of the stages at a column of the strip: each stage's own at its slot's centre,
// blended smoothly between neighbouring centres.
template <typename Pick>
Color AcrossStages(int x, Pick pick) {
    const float u = (static_cast<float>(x) - Panorama::kMargin - Panorama::kSlot / 2.0f) /
                    static_cast<float>(Panorama::kSlot);
    const int left = std::clamp(static_cast<int>(std::floor(u)), 0, Panorama::kStages - 1);
    const int right = std::min(left + 1, Panorama::kStages - 1);
    return art::Mix(pick(left), pick(right), Smooth(u - static_cast<float>(left)));
}

void PaintSky(Image& strip) {
    for (int x = 0; x < strip.width(); ++x) {
        const Color middle = AcrossStages(x, [](int s) { return kSkies[s].middle; });
        const Color horizon = AcrossStages(x, [](int s) { return kSkies[s].horizon; });
        for (int y = 0; y < kGroundLine; ++y) {
            const float t = static_cast<float>(y) / kGroundLine;
            const Color c = t < 0.5f ? art::Mix(kTopColour, middle, Smooth(t / 0.5f))
                                     : art::Mix(middle, horizon, Smooth((t - 0.5f) / 0.5f));
            strip.at(x, y) = Image::Premultiplied(c);
        }
    }
    // Soft clouds in the middle of the sky, where the cards leave it visible.
    Painter p(strip);
    art::ArtRandom random(4117);
    for (int i = 0; i < 34; ++i) {
        const Vector2 at{random.Range(0.0f, static_cast<float>(kWidth)),
                         random.Range(70.0f, 300.0f)};
        const float s = random.Range(22.0f, 44.0f);
        const Shape cloud = Shape::Circle(at, s) |
                            Shape::Circle(at + Vector2{s, s * 0.3f}, s * 0.8f) |
                            Shape::Circle(at + Vector2{-s, s * 0.35f}, s * 0.7f) |
                            Shape::Box(at + Vector2{0, s * 0.6f}, {s * 1.7f, s * 0.4f}, s * 0.4f);
        p.Fill(cloud, Color{1, 1, 1, random.Range(0.45f, 0.7f)}, 4);
    }
}

// Open country, coloured a little by the stage's board.
Color GroundOf(int stage) { return art::Mix(Rgb(126, 176, 92), art::GroundColor(stage), 0.3f); }

// The ground from the ground line down: each stage's ground colour, a lit rim along the top.
void PaintGround(Image& strip) {
    for (int x = 0; x < strip.width(); ++x) {
        const Color ground = AcrossStages(x, [](int s) { return GroundOf(s); });
        for (int y = kGroundLine; y < strip.height(); ++y) {
            const float depth =
                static_cast<float>(y - kGroundLine) / (strip.height() - kGroundLine);
            Color c = art::Shade(ground, 1.0f - 0.22f * depth);
            if (y - kGroundLine < 5) c = art::Mix(c, Color::white(), 0.28f);
            strip.at(x, y) = Image::Premultiplied(c);
        }
    }
}

// The value index (0 is the building of 2) of the buildings of a row, from left to right:
// the stage's grandest goal in the middle.
std::vector<int> RowOf(int stage) {
    const int normal = stage + 5, expert = stage + 7, master = stage + 9;
    return {normal - 1, expert, normal - 3, master, normal, master - 1, normal - 2};
}

// Along the screen's horizontal and towards the viewer, on the ground.
struct Axes {
    Vector3 across, towards;
};

Axes ScreenAxes() {
    artpreview::SoftwareRaster probe(1, 1);
    probe.SetCamera(kPitch, kYaw, 1);
    Vector3 across{probe.ScreenX({1, 0, 0}), 0, probe.ScreenX({0, 0, 1})};
    across = across / across.magnitude();
    Vector3 towards{-across.z, 0, across.x};
    if (probe.ScreenY(towards) < 0) towards = towards * -1.0f;
    return {across, towards};
}

// The pixels per world unit at which the stage's grandest building is at most `tallest`
// pixels high, and no building larger than at `cap`.
float ScaleFor(int stage, float tallest, float cap) {
    const engine::Mesh master = art::BuildBuilding(stage, 2 << (stage + 9));
    artpreview::SoftwareRaster probe(1, 1);
    probe.SetCamera(kPitch, kYaw, 1);
    float top = 0, bottom = 0;
    for (const Vector3& v : master.positions) {
        top = std::min(top, probe.ScreenY(v));
        bottom = std::max(bottom, probe.ScreenY(v));
    }
    return std::min(cap, tallest / std::max(bottom - top, 1.0f));
}

// A row of a stage's buildings with trees between them, as large as `scale` allows, standing
// on the bottom of a picture one slot wide.
Image Row(int stage, float scale, float spacing, bool trees) {
    const Axes axes = ScreenAxes();
    const std::vector<int> row = RowOf(stage);
    std::vector<engine::Mesh> meshes;
    std::vector<Vector3> places;
    for (size_t i = 0; i < row.size(); ++i) {
        const float along = (static_cast<float>(i) - 3) * spacing;
        // Every other building a step back, so the row has some depth.
        const float depth = i % 2 ? -9.0f : 0.0f;
        meshes.push_back(art::BuildBuilding(stage, 2 << row[i]));
        places.push_back(axes.across * along + axes.towards * depth);
    }
    if (trees) {
        engine::Mesh grove;
        art::MeshBuilder b(grove, 5300 + static_cast<uint64_t>(stage));
        const Color leaves = stage == 6 ? Rgb(90, 220, 170) : Rgb(96, 168, 72);
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            const Vector3 at = axes.across * ((static_cast<float>(i) - 2.5f) * spacing) +
                               axes.towards * b.Random().Range(8.0f, 11.0f);
            b.Tree(at, b.Random().Range(4.5f, 6.5f), art::TreeOf(stage), leaves, Rgb(120, 84, 52));
        }
        meshes.push_back(std::move(grove));
        places.push_back({});
    }
    ModelShot shot(kPitch, kYaw);
    for (size_t i = 0; i < meshes.size(); ++i) shot.Add(meshes[i], places[i]);
    return shot.Render(Panorama::kSlot, Panorama::kHeight, {0, 0, 0, 0}, kQuality, scale);
}

// Where a slot's picture goes so that its buildings stand on `base` rows from the top.
void Place(Image& strip, const Image& row, int stage, int base, float opacity) {
    const int x = Panorama::kMargin + stage * Panorama::kSlot;
    strip.Composite(row, x, base - Panorama::kHeight, opacity);
}

}  // namespace

Image Panorama::Render() {
    Image strip(kWidth, kHeight);
    PaintSky(strip);
    // Far off, the cities again as a hazy outline over the horizon.
    for (int stage = 0; stage < kStages; ++stage) {
        const float scale = ScaleFor(stage, 190, 3.6f);
        const Image far = Row(stage, scale, 118 / scale, false);
        const Color haze = art::Mix(kSkies[stage].middle, Rgb(90, 100, 130), 0.35f);
        Place(strip, far.Silhouette({haze.r, haze.g, haze.b, 0.5f}).Blurred(1.2f), stage,
              kGroundLine + 6, 1);
    }
    PaintGround(strip);
    for (int stage = 0; stage < kStages; ++stage) {
        const float scale = ScaleFor(stage, 400, 7.5f);
        const Image near = Row(stage, scale, 144 / scale, true);
        Place(strip, near.Silhouette({0.05f, 0.05f, 0.12f, 0.3f}).Blurred(6), stage,
              kGroundLine + 56, 1);
        Place(strip, near, stage, kGroundLine + 50, 1);
    }
    return strip;
}

Image Panorama::Piece(const Image& strip, int stage) {
    const int x0 = stage == 0 ? 0 : kMargin + stage * kSlot;
    const int x1 = stage == kStages - 1 ? strip.width() : kMargin + (stage + 1) * kSlot;
    return strip.Crop(x0, 0, x1 - x0, strip.height());
}

bool Panorama::Write(const std::string& assets, const std::vector<Image>& pieces) {
    const std::string folder = assets + "/UI Textures";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string stem = "panorama" + std::to_string(i + 1);
        if (!pieces[i].SavePng(folder + "/" + stem + ".png")) return false;
        const nlohmann::json atlas = {{"texture", stem + ".png"},
                                      {"sprites",
                                       {{{"name", "panorama"},
                                         {"rect", {0, 0, pieces[i].width(), pieces[i].height()}},
                                         {"pivot", {0.5, 0.5}}}}}};
        std::ofstream out(folder + "/" + stem + ".json");
        out << atlas.dump(1) << "\n";
        if (!out) return false;
    }
    return true;
}

}  // namespace artgen
