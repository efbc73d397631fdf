// The templates made from the generated art: the land tiles of the seven stages, the
// board's effects and the rising score text.
//
//   "Prefabs/landTile1".."landTile7"   a building tile of each stage, tagged "Tile"
//   "Prefabs/Effect/<kind>_Obj"        NonClickArea_effect, ClickArea_effect, item4Effect,
//                                      tile_destroy, tile_destroysingle
//   "Prefabs/risingText"               the "+" that rises over a merge
//
// Mesh names they use besides the buildings': "label/<digits>" (the dark plate behind a
// number of that many digits) and "overlay/square" (a flat square over a cell).
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace art {

// Registers every template above with the engine's resources (ahead of any file of the
// same path) and the mesh providers they need. Safe to call more than once.
void RegisterArtTemplates();

// The trees that RegisterArtTemplates registers, for tools and tests.
nlohmann::json LandTileTemplate(int stage);
// kind: the effect pools' numbering, 0 NonClickArea_effect … 4 tile_destroysingle; null
// JSON for any other.
nlohmann::json EffectTemplate(int kind);
nlohmann::json RisingTextTemplate();

// The size of a number label's letters (world units) for a number of that many digits:
// longer numbers are set smaller so that every one fits over its cell.
float NumberLetterSize(int digits);

}  // namespace art
