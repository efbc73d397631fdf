/*
 * Lifts a text a little each frame while alpha counts down, then returns it to ObjectPool; Init
 * restarts the count for the next use.
 */
#include "board/risingText.h"

#include "board/ObjectPool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

TILERISE_COMPONENT(risingText);

void risingText::Awake() { tm = GetComponent<engine::TextMesh>(); }

void risingText::Init() { alpha = 1; }

void risingText::setScore(int) {}

void risingText::Update() {
    // Counted per frame, while the rise below scales with deltaTime: a higher frame rate shortens
    // the text's life.
    alpha -= kFadePerFrame;
    transform()->set_position(transform()->position() +
                              engine::Vector3::up() * (engine::Time::deltaTime * speed));
    if (alpha <= 0) ObjectPool::Instance()->ReturnRisingText(gameObject());
}

void risingText::Properties(engine::PropertyVisitor& v) {
    v("alpha", alpha);
    v("speed", speed);
}
