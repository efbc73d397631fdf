/*
 * Lends out tiles and rising texts and takes them back through first-in, first-out queues. A get
 * drops handles whose object is gone, takes the first live one or builds a fresh one, and
 * activates it; a return goes through Park, which makes the object inactive and puts it at the
 * back. Init has to run before the rest, since it sets the holders that new and parked objects are
 * placed under.
 */
#include "board/ObjectPool.h"

#include "app/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "progression/StageManager.h"

TILERISE_COMPONENT(ObjectPool);

using engine::GameObject;
using engine::Ref;
using engine::Transform;

void ObjectPool::Init() {
    mParent_LandTile = Holder("LandTile");
    mParent_RisingText = Holder("RisingText");
    for (int i = 0; i < kPrepared; ++i)
        if (GameObject* text = MakeRisingText()) Park(text, mParent_RisingText, Queue_RisingText);
    ManagerBase::Init();
}

Transform* ObjectPool::Holder(const char* name) {
    if (Transform* found = transform()->Find(name)) return found;
    GameObject* holder = GameObject::Create(name, transform());
    holder->transform()->localPosition = engine::Vector3::zero();
    return holder->transform();
}

GameObject* ObjectPool::TakeLive(std::deque<Ref<GameObject>>& queue) {
    // Objects parked under a scene's board die with it; their handles read empty.
    while (!queue.empty()) {
        GameObject* obj = queue.front().Get();
        queue.pop_front();
        if (obj) return obj;
    }
    return nullptr;
}

void ObjectPool::Park(GameObject* obj, Transform* holder, std::deque<Ref<GameObject>>& queue) {
    if (!obj) return;
    // A parked object must not be moved or scaled by a tween it still had running.
    engine::Tween::Cancel(obj);
    if (holder) obj->transform()->SetParent(holder, false);
    obj->SetActive(false);
    queue.emplace_back(obj);
}

GameObject* ObjectPool::MakeLandTile(int _stage) {
    const engine::Template* tmpl = ResourceManager::Instance()->GetLandTile(_stage);
    return tmpl ? engine::Instantiate(tmpl, mParent_LandTile.Get()) : nullptr;
}

GameObject* ObjectPool::MakeRisingText() {
    const engine::Template* tmpl = ResourceManager::Instance()->GetRisingText();
    return tmpl ? engine::Instantiate(tmpl, mParent_RisingText.Get()) : nullptr;
}

// Tests for the stage's entry in the map, not for tiles in it: a queue that has run empty still
// counts as loaded.
bool ObjectPool::CheckLandTileLoading(int _stage) const {
    return Queue_LandTile.find(_stage) != Queue_LandTile.end();
}

// Adds to whatever the queue already holds, so a second call for the same stage prepares 20 more.
void ObjectPool::CreateLandTile(int _stage) {
    auto& queue = Queue_LandTile[_stage];
    activate = false;
    for (int i = 0; i < kPrepared; ++i)
        if (GameObject* tile = MakeLandTile(_stage)) Park(tile, mParent_LandTile, queue);
    bLoadComplete_LandTile = true;
}

GameObject* ObjectPool::GetLandTile() {
    const int stage = StageManager::Instance()->iSelectStage;
    GameObject* tile = TakeLive(Queue_LandTile[stage]);
    if (!tile) tile = MakeLandTile(stage);
    if (tile) tile->SetActive(true);
    return tile;
}

// The queue is chosen by the stage selected now, not by the one the tile was built for, so tiles
// have to come back before iSelectStage changes.
void ObjectPool::ReturnLandTile(GameObject* _obj) {
    Park(_obj, mParent_LandTile, Queue_LandTile[StageManager::Instance()->iSelectStage]);
}

GameObject* ObjectPool::GetRisingText() {
    GameObject* text = TakeLive(Queue_RisingText);
    if (!text) text = MakeRisingText();
    if (text) text->SetActive(true);
    return text;
}

void ObjectPool::ReturnRisingText(GameObject* _obj) {
    Park(_obj, mParent_RisingText, Queue_RisingText);
}
