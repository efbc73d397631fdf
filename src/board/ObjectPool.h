// The recycled building tiles and rising texts of the board.
#pragma once

#include <deque>
#include <map>

#include "app/ManagerTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Every move rebuilds the board's tiles and every merge raises a text, so making and
// destroying objects per move would stall the frame. The pool makes 20 tiles of a stage the
// first time that stage's board opens and 20 rising texts at start, keeps them inactive
// under its own holders (which outlive the scenes) and grows by one when it runs dry. It
// never shrinks. Tiles are queued per stage because each stage has its own buildings.
class ObjectPool : public ManagerTemplate<ObjectPool> {
public:
    static constexpr int kPrepared = 20;

    // Template fields kept for the art; the templates come from ResourceManager.
    engine::Ref<engine::GameObject> LandTile;
    engine::Ref<engine::GameObject> RisingText;
    std::map<int, std::deque<engine::Ref<engine::GameObject>>> Queue_LandTile;
    std::deque<engine::Ref<engine::GameObject>> Queue_RisingText;
    bool activate = false;
    engine::Ref<engine::GameObject> landtile;
    engine::Ref<engine::Transform> mParent_LandTile;
    engine::Ref<engine::Transform> mParent_RisingText;
    // The tiles of the selected stage are built; the game scene fades in only then.
    bool bLoadComplete_LandTile = false;

    void Init() override;

    bool CheckLandTileLoading(int _stage) const;
    void CreateLandTile(int _stage);
    // An active tile of the selected stage; null only when the stage has no template.
    engine::GameObject* GetLandTile();
    void ReturnLandTile(engine::GameObject* _obj);
    // An active rising text; null without its template.
    engine::GameObject* GetRisingText();
    void ReturnRisingText(engine::GameObject* _obj);

private:
    engine::Transform* Holder(const char* name);
    // Takes the first live object off the queue; null when none is left.
    static engine::GameObject* TakeLive(std::deque<engine::Ref<engine::GameObject>>& queue);
    // Puts obj away under holder, inactive, at the back of queue.
    static void Park(engine::GameObject* obj, engine::Transform* holder,
                     std::deque<engine::Ref<engine::GameObject>>& queue);
    engine::GameObject* MakeLandTile(int _stage);
    engine::GameObject* MakeRisingText();
};
