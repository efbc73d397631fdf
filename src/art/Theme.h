// What the seven theme sources share: the lot a building is built on and the table each
// theme fills with its sixteen buildings.
#pragma once

#include "art/MeshBuilder.h"

namespace art {

// One building's brief: which it is, how tall its model must be and how big its plot is.
// The generator may scale the finished model (the smallest ones are drawn larger); themes
// build to these numbers and never see that scale.
struct Lot {
    int stage;  // 0..6
    int index;  // 0 for value 2 … 15 for value 65536
    int value;
    float h;   // the model's top, in the units the theme builds in
    float r;   // half the side of the square plot it stands on, likewise
    bool lit;  // from 512 on: lit windows, fires and beacons
};

// The plot a building stands on: a low bevelled slab filling its lot.
inline void Plot(MeshBuilder& b, const Lot& lot, const Paint& top, const Paint& side) {
    b.Slab({0, 0, 0}, {2 * lot.r, 2 * lot.r}, 0.3f, 0.12f, top, side);
}
constexpr float kPlotTop = 0.3f;

using BuildFn = void (*)(MeshBuilder&, const Lot&);

// A theme: the height of each of its buildings and the function that builds it, by index.
struct Theme {
    float heights[16];
    BuildFn buildings[16];
};

extern const Theme kDawnVillage;
extern const Theme kTempleCity;
extern const Theme kCastleTown;
extern const Theme kMerchantPort;
extern const Theme kSteamCity;
extern const Theme kSkylineCity;
extern const Theme kStarMetropolis;

}  // namespace art
