// The quads of an interface draw list, read back for tests about what got drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace enginetest {

struct Quad {
    engine::Rect rect;           // bounds of its corners
    engine::Vector2 uvBL, uvTR;  // texture coordinates at the bottom-left and top-right corners
    engine::Color color;
    const engine::UiDrawCmd* cmd;  // points into the list, so the list must outlive the quads
};

// The quads of a draw list, in drawing order, each with the command that draws it.
inline std::vector<Quad> Quads(const engine::UiDrawList& list) {
    std::vector<Quad> out;
    for (const engine::UiDrawCmd& cmd : list.commands)
        for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6) {
            const engine::UiVertex* q = &list.vertices[list.indices[i]];
            const engine::Vector2 bl = q[0].position, tr = q[2].position;
            out.push_back(
                {{bl.x, bl.y, tr.x - bl.x, tr.y - bl.y}, q[0].uv, q[2].uv, q[0].color, &cmd});
        }
    return out;
}

}  // namespace enginetest
