// Everything one picture is drawn from, so that a picture already drawn can be kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class RenderQueue;
class Texture;
struct UiDrawList;

// A software GL pays for every pixel of every frame, while a board waiting for a move or a
// popup being read looks the same frame after frame. The renderer records what it would draw
// a picture from (the cameras, what each one sees, the light and fog, the interface's draw
// list and the versions of the textures it samples) and keeps the last picture while the
// record stays byte for byte the same. The record is exact, not a hash: a collision would
// show a stale picture. It holds the meshes it names, so that no mesh freed meanwhile can be
// replaced by another at the same address. Needs no graphics API.
class FrameInputs {
public:
    // What a sampled texture's content is at: render textures change without a new version
    // whenever their camera draws, so the renderer says how often it drew them.
    using TextureStamp = std::function<uint64_t(const Texture&)>;

    void Clear();
    // The picture's size, the light, the ambient colour and the fog.
    void AddFrame(int width, int height, Vector3 toLight, Color lightColor);
    // A camera's view and clear, and what it sees (RenderQueue::BuildFor for that camera).
    void AddCamera(const Camera& camera, const RenderQueue& queue);
    // The interface's triangles from index `from` up to `to` of the list (its indices must
    // all name vertices of the list).
    void AddInterface(const UiDrawList& list, const TextureStamp& stamp, size_t from = 0,
                      size_t to = SIZE_MAX);
    bool operator==(const FrameInputs& other) const {
        return bytes_ == other.bytes_ && meshes_ == other.meshes_;
    }
    size_t size() const { return bytes_.size(); }

    // Pixels from the bottom-left of the target; x1 and y1 just past the box.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        Box Union(const Box& o) const;
    };
    static constexpr Box kEverywhere{-1e30f, -1e30f, 1e30f, 1e30f};
    // Where the picture of this record differs from that of `before`: an empty box when the
    // records are the same, else a box holding every part that changed where it was and
    // where it is (each model, text and interface command is a part, bounded on the screen;
    // a camera's view or the light changing is its whole viewport or the whole frame).
    Box ChangedSince(const FrameInputs& before) const;

private:
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t at = bytes_.size();
        bytes_.resize(at + sizeof(T));
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    void AddBytes(const void* data, size_t size);
    void AddTexture(const Texture* texture, const TextureStamp& stamp);

    // The bytes recorded since the last part make a part that shows within box.
    void EndPart(const Box& box) { parts_.push_back({bytes_.size(), box}); }

    struct Part {
        size_t end;
        Box box;
    };
    std::vector<uint8_t> bytes_;
    std::vector<std::shared_ptr<const Mesh>> meshes_;
    std::vector<Part> parts_;
};

}  // namespace engine
