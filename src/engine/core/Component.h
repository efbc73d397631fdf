// A behaviour attached to a scene object. The engine calls its hooks in a fixed order:
// Awake when created (or when its object first becomes active), OnEnable, Start before its
// first Update, Update and LateUpdate once per frame, OnDisable, OnDestroy at the end of the
// frame in which it was destroyed, and OnApplicationPause when the app goes to or comes back
// from the background.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Properties.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool isActiveAndEnabled() const;

    // Registered type name (what scene files call it); set by the registry or AddComponent.
    const std::string& TypeName() const { return typeName_; }

    // Lifecycle hooks. The frame loop drops a component from the Update or LateUpdate list the
    // first time the do-nothing default runs, so components without them cost nothing per frame
    // (an override must not call these defaults).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Stored fields, read from scene and template files and copied when the object is cloned.
    virtual void Properties(PropertyVisitor&) {}

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Coroutines owned by this component; they stop when its object is deactivated or the
    // component is destroyed (switching only the component off keeps them running).
    CoroutineId StartCoroutine(Coroutine c);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Delayed calls, in game time; cancelled when this component is destroyed.
    void Invoke(std::function<void()> fn, float seconds);
    void InvokeRepeating(std::function<void()> fn, float seconds, float interval);
    void CancelInvoke();
    bool IsInvoking() const;

    // What a frame system may look for on an object without asking every component its type.
    enum Role : unsigned { kRoleLayoutController = 1u << 0 };
    unsigned roles() const { return roles_; }

protected:
    void AddRole(Role role) { roles_ |= role; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    unsigned roles_ = 0;
    bool updates_ = true;
    bool lateUpdates_ = true;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
