// What the interface wants drawn this frame, in screen pixels (x right, y up from the
// bottom-left): textured, tinted quads grouped into commands, each with its clip rectangle.
// The canvases fill it; the renderer draws it over the 3D scene; headless runs never draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiDrawCmd {
    const Texture* texture = nullptr;  // nullptr: plain colour
    bool sdfText = false;              // texture is a signed-distance glyph atlas
    bool clip = false;
    Rect clipRect;  // pixels, when clip
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Adds a quad from its four corners (bottom-left, bottom-right, top-right, top-left),
    // joining the previous command when texture and clip agree.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color,
                 const Texture* texture, bool sdfText, bool clip, Rect clipRect) {
        bool join = !commands.empty() && commands.back().texture == texture &&
                    commands.back().sdfText == sdfText && commands.back().clip == clip &&
                    (!clip || commands.back().clipRect == clipRect);
        if (!join) {
            UiDrawCmd cmd;
            cmd.texture = texture;
            cmd.sdfText = sdfText;
            cmd.clip = clip;
            cmd.clipRect = clipRect;
            cmd.firstIndex = static_cast<uint32_t>(indices.size());
            commands.push_back(cmd);
        }
        uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
        commands.back().indexCount += 6;
    }
};

}  // namespace engine
