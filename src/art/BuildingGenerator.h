// The models of the board: a building for every theme and value, the cell tile with its two
// highlights, and the grounds under the board. All are generated, never loaded.
//
// Frame of every model: y up, standing on y = 0, centred on x = z = 0; fronts face −z.
// Mesh names for scene and template files: "building/<stage>/<value>", "cell/<variant>",
// "ground/<stage>/<which>" (stage 0..6, as below).
#pragma once

#include "art/MeshBuilder.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace art {

// The building of `value` (2, 4, … 65536) in theme `stage` (0 Dawn Village … 6 Star
// Metropolis), on a plot of at most 16 × 16. An empty mesh for anything else.
engine::Mesh BuildBuilding(int stage, int value);
// The top of that model, where its number label goes; 0 where there is no model.
float DisplayHeight(int stage, int value);

// The cell tile, 18 × 18 with its top at y = 1: variant 0 the tile; 1 and 2 the highlights
// a booster lights on it (a light outline and a gold one), to be shown over the tile in the
// same frame. An empty mesh for other variants.
engine::Mesh BuildCell(int variant);

// The ground under the whole board ("world box01" for which = 1, "world box02" for 2),
// 100 × 100 with its top at y = 0, centred on the board's middle, in the stage's ground
// colour. box01 is paved in slabs with glowing seams between the cells; box02 is plain. A
// stage outside 0..6 gives it in white, for a material that is tinted at run time.
engine::Mesh BuildGround(int stage, int which);
engine::Color GroundColor(int stage);
// The kind of tree that grows in the stage's country (round outside 0..6).
TreeKind TreeOf(int stage);

// Makes the meshes above known to engine::MeshLibrary by the names given at the top. Safe
// to call more than once; done once at start-up anyway.
void RegisterMeshProviders();

}  // namespace art
