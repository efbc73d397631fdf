#include "art/BuildingGenerator.h"

#include <charconv>
#include <memory>
#include <string>

#include "art/MeshBuilder.h"
#include "art/Theme.h"

namespace art {

namespace {

const Theme* const kThemes[7] = {&kDawnVillage, &kTempleCity,  &kCastleTown,    &kMerchantPort,
                                 &kSteamCity,   &kSkylineCity, &kStarMetropolis};

// Half the side of each value's plot: the plots grow with the value until they fill the cell.
constexpr float kPlotHalf[16] = {4.2f, 4.6f, 5.0f, 5.4f, 5.8f, 6.2f, 6.6f, 7.0f,
                                 7.3f, 7.6f, 7.8f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f};

// The humblest buildings are drawn a little larger than life, so that they still read on
// their cell; by 64 every model is at its own size.
constexpr float kScale[16] = {1.18f, 1.14f, 1.10f, 1.06f, 1.03f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// 0 for value 2 … 15 for value 65536; −1 when value is not one of them.
int IndexOf(int value) {
    for (int i = 0; i < 16; ++i)
        if (value == (2 << i)) return i;
    return -1;
}

bool ValidStage(int stage) { return stage >= 0 && stage < 7; }

uint64_t SeedOf(uint64_t a, uint64_t b) {
    return (a + 1) * 0x100000001b3ull ^ (b * 0x9e3779b97f4a7c15ull);
}

}  // namespace

engine::Mesh BuildBuilding(int stage, int value) {
    engine::Mesh mesh;
    int index = IndexOf(value);
    if (!ValidStage(stage) || index < 0) return mesh;
    const Theme& theme = *kThemes[stage];
    Lot lot{stage, index, value, theme.heights[index], kPlotHalf[index], index >= 8};
    MeshBuilder b(mesh, SeedOf(static_cast<uint64_t>(stage), static_cast<uint64_t>(value)));
    MeshBuilder::Frame grow(b, {}, 0, Vector3::one() * kScale[index]);
    theme.buildings[index](b, lot);
    return mesh;
}

float DisplayHeight(int stage, int value) {
    int index = IndexOf(value);
    if (!ValidStage(stage) || index < 0) return 0;
    return kThemes[stage]->heights[index] * kScale[index];
}

engine::Color GroundColor(int stage) {
    static const Color kGround[7] = {Rgb(195, 155, 131), Rgb(255, 168, 232), Rgb(193, 193, 170),
                                     Rgb(187, 105, 212), Rgb(135, 110, 115), Rgb(84, 174, 250),
                                     Rgb(92, 104, 148)};
    return ValidStage(stage) ? kGround[stage] : Color::white();
}

TreeKind TreeOf(int stage) {
    static const TreeKind kKinds[7] = {TreeKind::Round,   TreeKind::Palm,  TreeKind::Conifer,
                                       TreeKind::Cypress, TreeKind::Round, TreeKind::Round,
                                       TreeKind::Round};
    return ValidStage(stage) ? kKinds[stage] : TreeKind::Round;
}

engine::Mesh BuildCell(int variant) {
    engine::Mesh mesh;
    if (variant < 0 || variant > 2) return mesh;
    MeshBuilder b(mesh, SeedOf(100, static_cast<uint64_t>(variant)));
    if (variant == 0) {
        b.Slab({0, 0, 0}, {18, 18}, 1.0f, 0.35f, Rgb(238, 236, 228), Rgb(196, 192, 182));
        return mesh;
    }
    // An outline just above the tile's top, its inner edge bevelled towards the middle.
    Paint edge = variant == 1 ? Paint(Rgb(255, 255, 250), 0.55f) : Paint(Rgb(255, 196, 40), 0.85f);
    const float outer = 9.0f, inner = 7.9f, y = 1.0f, h = 0.2f;
    for (int k = 0; k < 4; ++k) {
        // Two sides run the full width, the other two fit between them.
        float len = k % 2 ? 2 * inner : 2 * outer;
        MeshBuilder::Frame f(b, {0, y, 0}, 90.0f * static_cast<float>(k));
        b.Taper({0, 0, -(outer + inner) / 2}, {len, outer - inner},
                {len - 0.2f, outer - inner - 0.2f}, h, edge, edge);
    }
    return mesh;
}

engine::Mesh BuildGround(int stage, int which) {
    engine::Mesh mesh;
    if (which != 1 && which != 2) return mesh;
    MeshBuilder b(mesh,
                  SeedOf(200 + static_cast<uint64_t>(which), static_cast<uint64_t>(stage + 1)));
    Color top = GroundColor(stage);
    // Just wider than the cells, so that the whole board fits a 9:16 screen.
    const float size = 86, depth = 4;
    b.Slab({0, -depth, 0}, {size, size}, depth, 0.8f, top, Shade(top, 0.78f));
    if (which == 1) {
        // Seams between the cells (20 apart around the middle) and round the board's edge.
        Paint seam(ValidStage(stage) ? Rgb(90, 236, 255) : Color::white(), 0.9f);
        for (int k = -2; k <= 2; ++k) {
            float at = 20.0f * static_cast<float>(k);
            b.Box({at, 0, 0}, {0.5f, 0.05f, 80.5f}, seam);
            b.Box({0, 0, at}, {80.5f, 0.05f, 0.5f}, seam);
        }
    }
    return mesh;
}

namespace {

// "a/b" as two integers; false unless the whole text is exactly that.
bool ParsePair(const std::string& text, int& a, int& b) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto first = std::from_chars(begin, end, a);
    if (first.ec != std::errc{} || first.ptr == end || *first.ptr != '/') return false;
    auto second = std::from_chars(first.ptr + 1, end, b);
    return second.ec == std::errc{} && second.ptr == end;
}

bool ParseOne(const std::string& text, int& a) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), a);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

std::shared_ptr<const engine::Mesh> Shared(engine::Mesh mesh) {
    if (mesh.positions.empty()) return nullptr;
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

std::shared_ptr<const engine::Mesh> BuildingByName(const std::string& rest) {
    int stage = 0, value = 0;
    return ParsePair(rest, stage, value) ? Shared(BuildBuilding(stage, value)) : nullptr;
}

std::shared_ptr<const engine::Mesh> CellByName(const std::string& rest) {
    int variant = 0;
    return ParseOne(rest, variant) ? Shared(BuildCell(variant)) : nullptr;
}

std::shared_ptr<const engine::Mesh> GroundByName(const std::string& rest) {
    int stage = 0, which = 0;
    return ParsePair(rest, stage, which) ? Shared(BuildGround(stage, which)) : nullptr;
}

const bool kRegistered = (RegisterMeshProviders(), true);

}  // namespace

void RegisterMeshProviders() {
    engine::MeshLibrary::RegisterProvider("building", BuildingByName);
    engine::MeshLibrary::RegisterProvider("cell", CellByName);
    engine::MeshLibrary::RegisterProvider("ground", GroundByName);
}

}  // namespace art
