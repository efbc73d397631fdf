// The frame loop and everything that lives across frames: components to update, objects to
// destroy, systems such as tweens, the scene load in progress. The platform backend calls
// Frame once per rendered frame; tests call Reset between cases.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;
class GameObject;

// A per-frame service outside the component list (tweens, input, audio).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void PreUpdate() {}  // before components update (input latching)
    virtual void Update() {}     // after components and coroutines (tweens)
    virtual void EndFrame() {}   // after end-of-frame coroutines
    virtual void Reset() {}      // back to a fresh state
};

class World {
public:
    // One frame of dt seconds: time, scene load, Start, Update, coroutines and delayed calls,
    // systems, LateUpdate, end-of-frame waits, then the frame's destroys.
    static void Frame(float dt);
    // Destroys every object and stops every coroutine, tween and delayed call.
    static void Reset();
    static void AddSystem(FrameSystem* s);
    static void ApplicationPause(bool paused);
    static size_t ObjectCount();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Resources;
    friend void Destroy(class Object*);
    friend void DontDestroyOnLoad(GameObject*);
    static void Track(Component* c);
    static void DestroyLater(class Object* obj);
    static void MakePersistent(GameObject* obj);
    static void MarkDestroyed(GameObject* g);
    static void RunDestroyHooks(GameObject* g);
    static void DestroyNow(GameObject* g);
    static void FlushDestroyed();
};

}  // namespace engine
