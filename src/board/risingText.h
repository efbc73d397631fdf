// The score text that rises over a merge and fades away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

// Merges happen a dozen at a time, so the texts are pooled: each one rises for about a
// hundred frames from where the board put it and then hands itself back to the pool.
class risingText : public engine::Component {
public:
    static constexpr float kFadePerFrame = 0.01f;

    engine::Ref<engine::TextMesh> tm;
    float alpha = 1;
    // World units per second.
    float speed = 10;

    void Awake() override;
    void Update() override;

    // Starts a new rise.
    void Init();
    // The text shows what its template shows; the score is not written on it.
    void setScore(int score);

    void Properties(engine::PropertyVisitor& v) override;
};
