// Pictures that arrive from a server: checked before any pixel is decoded.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture;

// A PNG picture from outside, decoded only when its header says it is at most maxSide pixels
// a side, so that a tiny file claiming 20000 x 20000 pixels costs nothing. nullptr, and one
// line on stderr, for anything else.
std::shared_ptr<Texture> DecodeOutsidePicture(const std::string& bytes, const std::string& name,
                                              int maxSide);

}  // namespace engine
