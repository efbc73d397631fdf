// Text standing in the 3D scene: the numbers on the buildings and the score rising from a merge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Texture;

// A label that belongs to a 3D object moves, scales and fades with it and is hidden by what
// stands in front of it, so it is drawn by the cameras, not by a canvas. The text lies in the
// object's XY plane, read from the side its forward axis points away from (a label turned
// like the camera faces it). Its glyphs come from the interface's shaper and glyph atlas, so
// a number on a building and one on a button look alike; its em is characterSize ×
// fontSize / 10 world units before the object's scale.
class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };
    static constexpr int kDefaultFontSize = 10;

    std::string text;
    std::string font = FontLibrary::kRegular;
    Color color = Color::white();
    float characterSize = 1;
    int fontSize = 0;  // 0: kDefaultFontSize
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Alignment alignment = Alignment::Center;
    float lineSpacing = 1;

    // One glyph: corners in the XY plane (bottom-left, bottom-right, top-right, top-left) and
    // where they sample the atlas.
    struct Quad {
        Vector2 corners[4];
        Vector2 uvs[4];
    };
    struct Glyphs {
        const Texture* atlas = nullptr;
        bool sdf = false;  // the atlas holds signed distances, not coverage
        std::vector<Quad> quads;
    };
    // The text laid out, made again whenever the text or its size has changed.
    const Glyphs& glyphs() const;
    float emSize() const;

    void Properties(PropertyVisitor& v) override;

private:
    void Layout() const;

    mutable Glyphs glyphs_;
    // What the glyphs were laid out for; any change lays them out again.
    struct Key {
        std::string text, font;
        float em = 0, lineSpacing = 0;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        Alignment alignment = Alignment::Center;
        uint64_t atlasGeneration = 0, fontsVersion = 0;
        int atlasHeight = 0;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    mutable Key laid_;
    mutable bool laidOut_ = false;
};

}  // namespace engine
