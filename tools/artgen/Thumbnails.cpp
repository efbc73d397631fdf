#include "Thumbnails.h"

#include <vector>

#include "ModelShot.h"
#include "Painter.h"
#include "art/BuildingGenerator.h"
#include "art/MeshBuilder.h"

namespace artgen {

namespace {

using art::Rgb;

// Buildings stand kCell apart in a block kBlock wide.
constexpr float kCell = 18, kBlock = 3 * kCell;

struct Sky {
    Color top, bottom, sun;
    bool night;
};

// Each era at its hour: dawn, noon heat, a clear morning, dusk, a smoggy day, blue sky, and
// a starry twilight (the models stay in daylight, so that the city still reads).
const Sky kSkies[7] = {
    {Rgb(255, 168, 128), Rgb(255, 230, 178), Rgb(255, 246, 200), false},
    {Rgb(96, 178, 250), Rgb(255, 226, 196), Rgb(255, 250, 220), false},
    {Rgb(126, 192, 240), Rgb(222, 240, 232), Rgb(255, 255, 236), false},
    {Rgb(104, 86, 170), Rgb(255, 168, 140), Rgb(255, 214, 170), false},
    {Rgb(140, 128, 142), Rgb(226, 204, 184), Rgb(255, 236, 210), false},
    {Rgb(52, 146, 240), Rgb(190, 230, 255), Rgb(255, 255, 240), false},
    {Rgb(30, 26, 86), Rgb(150, 108, 200), Rgb(230, 244, 255), true},
};

// Which building stands where in the 3 × 3 block (index 0 is value 2), given the stage's
// three goals: the grandest at the far corner, the humblest in front.
std::vector<int> BlockOf(int stage) {
    const int normal = stage + 5, expert = stage + 7, master = stage + 9;
    // Cells from the far corner (+x, +z) to the near one.
    return {master, expert, normal, normal - 1, normal - 2, normal - 3, 2, 1, 0};
}

void PaintSky(Image& image, const Sky& sky, int stage) {
    Painter p(image, static_cast<float>(image.width()) / 100);
    p.Fill(Shape::Box({50, 50}, {51, 51}), Brush::Vertical(sky.top, sky.bottom, 0, 70));
    const Vector2 sun = sky.night ? Vector2{76, 18} : Vector2{24, 22};
    p.Fill(Shape::Circle(sun, 30),
           Brush::Radial(Color{sky.sun.r, sky.sun.g, sky.sun.b, 0.55f},
                         Color{sky.sun.r, sky.sun.g, sky.sun.b, 0}, sun, 30));
    if (!sky.night) p.Fill(Shape::Circle(sun, 8), sky.sun);
    if (sky.night) {
        p.Fill(Shape::Circle(sun, 8) - Shape::Circle(sun + Vector2{3.5f, -2.5f}, 7), sky.sun);
        art::ArtRandom random(77);
        for (int i = 0; i < 40; ++i) {
            const Vector2 at{random.Range(2.0f, 98.0f), random.Range(2.0f, 50.0f)};
            p.Fill(Shape::Circle(at, random.Range(0.25f, 0.6f)),
                   Color{1, 1, 1, random.Range(0.5f, 1.0f)});
        }
        return;
    }
    // A few soft clouds.
    art::ArtRandom random(static_cast<uint64_t>(stage) * 31 + 5);
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{random.Range(10.0f, 90.0f), random.Range(8.0f, 34.0f)};
        const float s = random.Range(5.0f, 8.0f);
        const Shape cloud = Shape::Circle(at, s) |
                            Shape::Circle(at + Vector2{s, s * 0.3f}, s * 0.8f) |
                            Shape::Circle(at + Vector2{-s, s * 0.35f}, s * 0.7f) |
                            Shape::Box(at + Vector2{0, s * 0.6f}, {s * 1.6f, s * 0.4f}, s * 0.4f);
        p.Fill(cloud, Color{1, 1, 1, 0.7f}, 0.8f);
    }
}

// The ground under the block, with a few trees where the buildings leave room.
engine::Mesh Ground(int stage) {
    engine::Mesh mesh;
    art::MeshBuilder b(mesh, 9000 + static_cast<uint64_t>(stage));
    const Color top = art::GroundColor(stage);
    b.Slab({0, -3, 0}, {kBlock + 18, kBlock + 18}, 3, 0.8f, top, art::Shade(top, 0.72f));
    // Paths between the rows of buildings.
    const Color path = art::Mix(top, Color::white(), 0.35f);
    for (float at : {-kCell / 2, kCell / 2}) {
        b.Box({at, 0, 0}, {2.2f, 0.04f, kBlock + 14}, path);
        b.Box({0, 0, at}, {kBlock + 14, 0.04f, 2.2f}, path);
    }
    const Color leaves = stage == 6 ? Rgb(90, 220, 170) : Rgb(96, 168, 72);
    const float edge = kBlock / 2 + 5.5f;
    for (float side : {-edge, edge})
        for (float along : {-kCell, 0.0f, kCell}) {
            b.Tree({along - kCell / 2, 0, side}, b.Random().Range(4.0f, 6.0f), art::TreeOf(stage),
                   leaves, Rgb(120, 84, 52));
            b.Tree({side, 0, along + kCell / 2}, b.Random().Range(4.0f, 6.0f), art::TreeOf(stage),
                   leaves, Rgb(120, 84, 52));
        }
    return mesh;
}

}  // namespace

Image Thumbnails::Render(int stage) {
    const Sky& sky = kSkies[stage];
    Image out(kSize, kSize);
    PaintSky(out, sky, stage);

    std::vector<engine::Mesh> meshes;
    meshes.push_back(Ground(stage));
    const std::vector<int> block = BlockOf(stage);
    const Vector3 cells[9] = {{kCell, 0, kCell},  {0, 0, kCell},      {kCell, 0, 0},
                              {-kCell, 0, kCell}, {kCell, 0, -kCell}, {0, 0, 0},
                              {-kCell, 0, 0},     {0, 0, -kCell},     {-kCell, 0, -kCell}};
    for (int index : block) meshes.push_back(art::BuildBuilding(stage, 2 << index));
    ModelShot shot(35, 45);
    shot.Add(meshes[0], {});
    for (size_t i = 0; i < 9; ++i) shot.Add(meshes[i + 1], cells[i]);
    const Image city = shot.Render(kSize, kSize, {14, 30, 14, 18}, 2);
    out.Composite(city.Silhouette({0.05f, 0.04f, 0.12f, 0.35f}).Blurred(10), 0, 8);
    out.Composite(city, 0, 0);
    return out;
}

Image Thumbnails::Gray(const Image& colour) { return colour.Desaturated(0.62f); }

}  // namespace artgen
