// A scene object: a name, a tag, a layer, an active flag, a transform, owned components and
// ordered, owned children. Roots belong to a scene (or to the persistent root scene).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object under parent, or as a root of the active scene when parent is null.
    // A rect object gets a RectTransform (interface widgets) instead of a plain Transform.
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool rect = false);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    Transform* transform() const { return transform_; }
    // Made with a RectTransform (an interface object): its transform() is one.
    bool isRect() const { return rect_; }
    // The roles of every component ever attached (a hint: a role may have gone since).
    unsigned componentRoles() const { return componentRoles_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), "");
        return raw;
    }
    // Adds a component by its registered type name; nullptr when the name is unknown.
    Component* AddComponent(const std::string& typeName);
    template <typename T>
    T* GetComponent() const {
        // The same lookups come every frame (a tile's animator, a label's text) and a cast
        // that walks every component's class chain is dear, so the last answers are kept.
        const void* type = &typeid(T);
        for (const FoundComponent& f : found_)
            if (f.type == type && f.component->IsAlive()) return static_cast<T*>(f.cast);
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) {
                found_[nextFound_] = {type, c.get(), t};
                nextFound_ ^= 1;
                return t;
            }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Children, in order.
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }

    // Finding across the loaded scenes and the persistent root. Find takes a name, or a path
    // ("Canvas/SafeArea/Top") from a root; only active objects are found, as players see them.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Visits this object and its descendants depth first, children in order. Stops when fn
    // returns true; returns whether it stopped.
    template <typename Fn>
    bool Walk(Fn&& fn) {
        if (fn(this)) return true;
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->Walk(fn)) return true;
        return false;
    }

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class SceneManager;
    friend class Resources;
    GameObject(std::string name, bool rect);
    void Attach(std::unique_ptr<Component> c, const std::string& typeName);
    void RefreshActive(bool parentActive);
    void RefreshFlags(bool parentActive, std::vector<GameObject*>& activated);
    static void RunEnableHooks(const std::vector<GameObject*>& activated);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool rect_ = false;
    unsigned componentRoles_ = 0;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    // GetComponent's last two answers. A component only ever joins at the end, so an answer
    // stays the first match while that component is alive; forgotten when one is removed.
    struct FoundComponent {
        const void* type = nullptr;
        Component* component = nullptr;
        void* cast = nullptr;  // the component as the type asked for
    };
    mutable FoundComponent found_[2];
    mutable int nextFound_ = 0;
    void ForgetFoundComponents() { found_[0] = found_[1] = {}; }
};

// Every root object of the loaded scenes followed by the persistent root's, in order.
std::vector<GameObject*> AllRootObjects();

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        root->Walk([&](GameObject* g) {
            if (!g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) return false;
            found = g->GetComponent<T>();
            return found != nullptr;
        });
        if (found) break;
    }
    return found;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects())
        root->Walk([&](GameObject* g) {
            if (g->IsAlive() && (includeInactive || g->activeInHierarchy()))
                for (T* t : g->GetComponents<T>()) out.push_back(t);
            return false;
        });
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// Destroys an object (with its children) or a component at the end of this frame.
void Destroy(Object* obj);
void Destroy(Object* obj, float delaySeconds);
// Keeps an object (a root, or moved to the root) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
