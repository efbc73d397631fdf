#include "BuildingIcons.h"

#include "ModelShot.h"
#include "art/BuildingGenerator.h"

namespace artgen {

namespace {
// The board camera's angles, so an icon shows the side the player sees.
constexpr float kPitch = 35, kYaw = 45;
constexpr int kQuality = 3;
}  // namespace

std::string BuildingIcons::Name(int stage, int value) {
    return "BIcon_" + std::to_string(stage + 1) + "_" + std::to_string(value);
}

Image BuildingIcons::Render(int stage, int value) {
    const engine::Mesh mesh = art::BuildBuilding(stage, value);
    ModelShot shot(kPitch, kYaw);
    shot.Add(mesh, {});
    const Image model = shot.Render(kSize, kSize, {7, 5, 7, 11}, kQuality);
    // A soft shadow a little below the model, then the model over it.
    Image out(kSize, kSize);
    out.Composite(model.Silhouette({0.08f, 0.06f, 0.16f, 0.42f}).Blurred(5), 0, 4);
    out.Composite(model, 0, 0);
    return out;
}

}  // namespace artgen
