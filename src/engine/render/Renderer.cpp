/*
 * Keeps a non-owning pointer to the installed renderer, which must outlive its installation, and
 * falls back to a shared null renderer.
 */
#include "engine/render/Renderer.h"

#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
Renderer*& Installed() {
    static Renderer* renderer = nullptr;
    return renderer;
}
}  // namespace

Renderer& Renderer::Current() {
    static NullRenderer none;
    return Installed() ? *Installed() : none;
}

void Renderer::SetCurrent(Renderer* renderer) { Installed() = renderer; }

}  // namespace engine
