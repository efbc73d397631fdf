#include "art/ArtTemplates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "art/BuildingGenerator.h"
#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/text/FontLibrary.h"

namespace art {

namespace {

using engine::Color;
using engine::ParticleSystem;
using engine::Vector3;
using nlohmann::json;

constexpr int kStages = 7;
constexpr int kValues = 16;
// The board camera looks down at 50 degrees from the board's +x+z corner, so each model is
// turned half round (its front faces -z) to show its front; seen from the turned model the
// camera's turn is (50, 45), and labels face it so a number reads square-on.
constexpr float kCameraPitch = 50, kCameraYaw = 45;
constexpr float kModelTurn = 180;
// The cell's footprint: what a tap on a tile hits, and what the cell effects cover.
constexpr float kCell = 18;
// A number floats over its roof, but never higher than this over the ground: over a tower
// it would stand among the next row's numbers. It is moved towards the camera along its
// line of sight, which keeps its place on screen and brings it in front of its own building
// and of the rows in front of it, so that no tower hides it.
constexpr float kLabelCeiling = 16;
constexpr float kLabelLift = 40;

json Vec(Vector3 v) { return {v.x, v.y, v.z}; }
json Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

int Digits(int value) { return static_cast<int>(std::to_string(value).size()); }

// The number over a building: white bold figures on a dark translucent plate, which keeps
// them readable over any roof, sky or ground.
json NumberLabel(int value, float top) {
    const int digits = Digits(value);
    const float em = NumberLetterSize(digits);
    const engine::Quaternion facing = engine::Quaternion::Euler(kCameraPitch, kCameraYaw, 0);
    const Vector3 at = Vector3{0, std::min(top, kLabelCeiling) + em * 0.9f, 0} -
                       facing * Vector3::forward() * kLabelLift;
    return {{"name", "number"},
            {"transform", {{"position", Vec(at)}, {"rotation", {kCameraPitch, kCameraYaw, 0}}}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"mesh", "label/" + std::to_string(digits)},
               {"color", Rgba({1, 1, 1, 0.62f})},
               {"lit", false},
               {"transparent", true}},
              {{"type", "TextMesh"},
               {"text", std::to_string(value)},
               {"font", engine::FontLibrary::kBold},
               {"color", Rgba(Color::white())},
               {"characterSize", em},
               {"fontSize", engine::TextMesh::kDefaultFontSize}}}}};
}

// A particle system's fields as a template component.
struct Particles {
    float duration = 0.2f;
    bool looping = false;
    int burstCount = 0;
    float rateOverTime = 0;
    float startLifetime = 1;
    float startSpeed = 0;
    float startSize = 1;
    float endSize = 1;
    float randomness = 0.25f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    Vector3 gravity;
    float drag = 0;
    ParticleSystem::Shape shape = ParticleSystem::Shape::Sphere;
    float radius = 0;
    float coneAngle = 25;
    ParticleSystem::Blend blend = ParticleSystem::Blend::Additive;
    ParticleSystem::StopAction stopAction = ParticleSystem::StopAction::None;
    int seed = 1;

    // When the last particle of one play has died at the latest.
    float End() const { return duration + startLifetime * (1 + randomness); }

    json Component() const {
        return {{"type", "ParticleSystem"},
                {"duration", duration},
                {"looping", looping},
                {"playOnAwake", true},
                {"burstCount", burstCount},
                {"rateOverTime", rateOverTime},
                {"maxParticles", 400},
                {"startLifetime", startLifetime},
                {"startSpeed", startSpeed},
                {"startSize", startSize},
                {"randomness", randomness},
                {"startColor", Rgba(startColor)},
                {"endColor", Rgba(endColor)},
                {"endSize", endSize},
                {"gravity", Vec(gravity)},
                {"drag", drag},
                {"shape", static_cast<int>(shape)},
                {"radius", radius},
                {"coneAngle", coneAngle},
                {"blend", static_cast<int>(blend)},
                {"stopAction", static_cast<int>(stopAction)},
                {"seed", seed}};
    }
};

// A one-shot effect: its parts play as children, and the root's own system, which emits
// nothing, outlasts them all and then switches the whole effect off, which hands it back
// to its pool. The parts never switch themselves off, so the next play finds them on.
json Burst(const std::string& name, const std::vector<std::pair<std::string, Particles>>& parts,
           float partsHeight) {
    Particles timer;
    timer.duration = 0;
    json children = json::array();
    for (const auto& [partName, p] : parts) {
        timer.duration = std::max(timer.duration, p.End() + 0.05f);
        children.push_back({{"name", partName},
                            {"transform", {{"position", {0, partsHeight, 0}}}},
                            {"components", {p.Component()}}});
    }
    timer.startLifetime = 0.1f;
    timer.randomness = 0;
    timer.stopAction = ParticleSystem::StopAction::Disable;
    return {{"name", name}, {"components", {timer.Component()}}, {"children", children}};
}

// A cell highlight: a soft square of colour over the cell with a glowing rim and motes
// rising through it, for as long as it is on. Its frame is the cell's (tile top at y = 1).
json AreaGlow(const std::string& name, Color colour, int seed) {
    Particles motes;
    motes.duration = 1;
    motes.looping = true;
    motes.burstCount = 3;
    motes.rateOverTime = 5;
    motes.startLifetime = 1.3f;
    motes.startSpeed = 0.5f;
    motes.startSize = 1.5f;
    motes.endSize = 0.3f;
    motes.startColor = {colour.r, colour.g, colour.b, 0.85f};
    motes.endColor = {colour.r, colour.g, colour.b, 0};
    motes.gravity = {0, 6, 0};
    motes.radius = kCell * 0.42f;
    motes.stopAction = ParticleSystem::StopAction::Disable;
    motes.seed = seed;
    const Color wash{colour.r, colour.g, colour.b, 0.45f};
    const Color rim{colour.r, colour.g, colour.b, 0.9f};
    return {{"name", name},
            {"components", {motes.Component()}},
            {"children",
             {{{"name", "glow"},
               {"transform", {{"position", {0, 1.06f, 0}}}},
               {"components",
                {{{"type", "MeshRenderer"},
                  {"mesh", "overlay/square"},
                  {"color", Rgba(wash)},
                  {"lit", false},
                  {"transparent", true}}}}},
              {{"name", "rim"},
               {"components",
                {{{"type", "MeshRenderer"},
                  {"mesh", "cell/1"},
                  {"color", Rgba(rim)},
                  {"lit", false},
                  {"transparent", true}}}}}}}};
}

json GoldenBurst() {
    Particles sparks;
    sparks.burstCount = 36;
    sparks.startLifetime = 1.0f;
    sparks.startSpeed = 30;
    sparks.drag = 2.6f;
    sparks.gravity = {0, -14, 0};
    sparks.startSize = 2.6f;
    sparks.endSize = 0.15f;
    sparks.startColor = {1, 0.8f, 0.16f, 1};
    sparks.endColor = {1, 0.55f, 0.1f, 0};
    // Blended, not added: added gold over a pale cell would burn out to white.
    sparks.blend = ParticleSystem::Blend::Alpha;
    sparks.seed = 21;
    Particles twinkles;
    twinkles.duration = 0.5f;
    twinkles.rateOverTime = 44;
    twinkles.startLifetime = 0.45f;
    twinkles.startSpeed = 3;
    twinkles.radius = 10;
    twinkles.startSize = 1.5f;
    twinkles.endSize = 0.1f;
    twinkles.startColor = {1, 1, 0.9f, 1};
    twinkles.endColor = {1, 0.8f, 0.3f, 0};
    twinkles.seed = 22;
    Particles flash;
    flash.burstCount = 1;
    flash.startLifetime = 0.35f;
    flash.randomness = 0;
    flash.startSize = 22;
    flash.endSize = 1.5f;
    flash.startColor = {1, 0.85f, 0.35f, 0.55f};
    flash.endColor = {1, 0.8f, 0.3f, 0};
    flash.seed = 23;
    return Burst("item4Effect_Obj", {{"flash", flash}, {"sparks", sparks}, {"twinkles", twinkles}},
                 6);
}

// Dust rising and debris thrown off a demolished building; `scale` 1 for one of many,
// larger for the single building the hammer removes.
json Demolition(const std::string& name, float scale, int seed) {
    Particles dust;
    dust.burstCount = static_cast<int>(12 * scale);
    dust.startLifetime = 0.9f * scale;
    dust.startSpeed = 5 * scale;
    dust.drag = 1.8f;
    dust.gravity = {0, 3, 0};
    dust.radius = 4 * scale;
    dust.startSize = 5 * scale;
    dust.endSize = 2.2f;
    dust.startColor = {0.84f, 0.78f, 0.7f, 0.85f};
    dust.endColor = {0.8f, 0.76f, 0.72f, 0};
    dust.blend = ParticleSystem::Blend::Alpha;
    dust.seed = seed;
    Particles debris;
    debris.burstCount = static_cast<int>(14 * scale);
    debris.startLifetime = 0.75f;
    debris.startSpeed = 22 * scale;
    debris.shape = ParticleSystem::Shape::Cone;
    debris.coneAngle = 55;
    debris.gravity = {0, -70, 0};
    debris.startSize = 1.3f * scale;
    debris.endSize = 0.7f;
    debris.startColor = {0.46f, 0.38f, 0.32f, 1};
    debris.endColor = {0.46f, 0.38f, 0.32f, 0};
    debris.blend = ParticleSystem::Blend::Alpha;
    debris.seed = seed + 1;
    std::vector<std::pair<std::string, Particles>> parts = {{"dust", dust}, {"debris", debris}};
    if (scale > 1) {
        Particles sparks;
        sparks.burstCount = 14;
        sparks.startLifetime = 0.5f;
        sparks.startSpeed = 26;
        sparks.drag = 2;
        sparks.startSize = 1.2f;
        sparks.endSize = 0.2f;
        sparks.startColor = {1, 0.75f, 0.35f, 1};
        sparks.endColor = {1, 0.4f, 0.1f, 0};
        sparks.seed = seed + 2;
        parts.push_back({"sparks", sparks});
    }
    return Burst(name, parts, 3);
}

// Label plates and cell overlays, flat and unlit, tinted by their renderers.
engine::Mesh RoundedPlate(float halfW, float halfH, float radius) {
    engine::Mesh mesh;
    std::vector<Vector3> corners;
    const Vector3 centres[4] = {{-halfW + radius, -halfH + radius, 0},
                                {-halfW + radius, halfH - radius, 0},
                                {halfW - radius, halfH - radius, 0},
                                {halfW - radius, -halfH + radius, 0}};
    // Corners in the order that makes the plate face −z, towards whoever reads the label.
    const float startAngle[4] = {270, 180, 90, 0};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 4; ++i) {
            const float a =
                (startAngle[c] - 22.5f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
            corners.push_back(centres[c] + Vector3{radius * std::cos(a), radius * std::sin(a), 0});
        }
    mesh.AddPolygon(corners.data(), corners.size(), {0.08f, 0.09f, 0.16f, 1});
    return mesh;
}

std::shared_ptr<const engine::Mesh> LabelPlate(const std::string& rest) {
    int digits = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), digits);
    if (r.ec != std::errc{} || r.ptr != rest.data() + rest.size() || digits < 1 || digits > 6)
        return nullptr;
    const float em = NumberLetterSize(digits);
    engine::Mesh plate =
        RoundedPlate((0.6f * static_cast<float>(digits) + 0.75f) * em / 2, 0.62f * em, 0.4f * em);
    // Just behind the figures, so that they are drawn over it.
    engine::Mesh placed;
    engine::Matrix4x4 back =
        engine::Matrix4x4::TRS({0, 0, 0.1f * em}, engine::Quaternion::identity(), Vector3::one());
    placed.Append(plate, back);
    return std::make_shared<const engine::Mesh>(std::move(placed));
}

std::shared_ptr<const engine::Mesh> Overlay(const std::string& rest) {
    if (rest != "square") return nullptr;
    engine::Mesh mesh;
    const float h = kCell / 2 - 0.3f;
    // Facing up: corners counter-clockwise seen from above.
    const Vector3 corners[4] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh.AddPolygon(corners, 4, Color::white());
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

}  // namespace

float NumberLetterSize(int digits) {
    static const float kSizes[] = {6.2f, 6.2f, 5.6f, 4.9f, 4.2f, 3.6f};
    return kSizes[std::clamp(digits, 1, 6) - 1];
}

json LandTileTemplate(int stage) {
    json children = json::array();
    for (int i = 0; i < kValues; ++i) {
        const int value = 2 << i;
        const float top = DisplayHeight(stage, value);
        children.push_back(
            {{"name", "metro-" + std::to_string(value)},
             {"active", false},
             {"transform", {{"rotation", {0, kModelTurn, 0}}}},
             {"components",
              {{{"type", "BuildHeightInterpolation"}, {"heightInterpolation", top}},
               {{"type", "MeshRenderer"},
                {"mesh", "building/" + std::to_string(stage) + "/" + std::to_string(value)}}}},
             {"children", {NumberLabel(value, top)}}});
    }
    return {{"name", "landTile" + std::to_string(stage + 1)},
            {"tag", "Tile"},
            {"components",
             {{{"type", "BoxCollider"}, {"center", {0, 5, 0}}, {"size", {kCell, 10, kCell}}},
              {{"type", "LandTile"}},
              {{"type", "LandTileAnimator"}}}},
            {"children", children}};
}

json EffectTemplate(int kind) {
    switch (kind) {
        case 0:
            return AreaGlow("NonClickArea_effect_Obj", {1, 0.36f, 0.34f, 1}, 11);
        case 1:
            return AreaGlow("ClickArea_effect_Obj", {0.42f, 1, 0.45f, 1}, 12);
        case 2:
            return GoldenBurst();
        case 3:
            return Demolition("tile_destroy_Obj", 1, 31);
        case 4:
            return Demolition("tile_destroysingle_Obj", 1.6f, 41);
        default:
            return nullptr;
    }
}

json RisingTextTemplate() {
    Particles glints;
    glints.burstCount = 8;
    glints.startLifetime = 0.6f;
    glints.startSpeed = 6;
    glints.radius = 2;
    glints.startSize = 1.2f;
    glints.endSize = 0.1f;
    glints.startColor = {1, 0.95f, 0.6f, 1};
    glints.endColor = {1, 0.8f, 0.3f, 0};
    glints.seed = 51;
    return {{"name", "risingText"},
            {"components",
             {{{"type", "risingText"}},
              {{"type", "TextMesh"},
               {"text", "+"},
               {"font", engine::FontLibrary::kBold},
               {"color", Rgba({1, 0.85f, 0.25f, 1})},
               {"characterSize", 12},
               {"fontSize", engine::TextMesh::kDefaultFontSize}}}},
            {"children", {{{"name", "glints"}, {"components", {glints.Component()}}}}}};
}

void RegisterArtTemplates() {
    RegisterMeshProviders();
    engine::MeshLibrary::RegisterProvider("label", LabelPlate);
    engine::MeshLibrary::RegisterProvider("overlay", Overlay);
    for (int stage = 0; stage < kStages; ++stage)
        engine::Resources::RegisterTemplate("Prefabs/landTile" + std::to_string(stage + 1),
                                            LandTileTemplate(stage));
    for (int kind = 0; kind < 5; ++kind) {
        const json tree = EffectTemplate(kind);
        engine::Resources::RegisterTemplate("Prefabs/Effect/" + tree["name"].get<std::string>(),
                                            tree);
    }
    engine::Resources::RegisterTemplate("Prefabs/risingText", RisingTextTemplate());
}

}  // namespace art
