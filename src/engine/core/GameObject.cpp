/*
 * Builds the tree of scene objects and decides when their components' hooks run. A parent, or the
 * scene for a root, owns each object through a unique_ptr, and the raw pointers handed out only
 * borrow. Creating an object or calling SetActive leads to RefreshActive, which first updates the
 * flags down the tree and then runs Awake and OnEnable, while Attach runs the same two hooks for a
 * component joining an active object. While gBuildDepth is above zero, new objects and components
 * get no hooks. The searches at the end walk the trees under AllRootObjects and skip inactive
 * objects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
// While a template or scene is being built, hooks wait until the whole tree exists.
int gBuildDepth = 0;
}  // namespace detail

namespace {

constexpr const char* kRectTransform = "RectTransform";

// The interface module registers its transform by name, so the core makes one without
// knowing the type. A program without that module gets a plain transform, and says so.
std::unique_ptr<Transform> MakeRectTransform() {
    std::unique_ptr<Component> made = ComponentRegistry::Create(kRectTransform);
    if (auto* t = dynamic_cast<Transform*>(made.get())) {
        // Ownership passes to the returned pointer only once the cast has succeeded; on failure
        // made still owns the component and destroys it on return.
        made.release();
        return std::unique_ptr<Transform>(t);
    }
    LogError("{} is not registered as a transform; a plain one stands in", kRectTransform);
    return nullptr;
}

}  // namespace

// The transform goes straight into components_ instead of through Attach, so it is always the
// first component and Create has to track it.
GameObject::GameObject(std::string name, bool rect) : name_(std::move(name)) {
    std::unique_ptr<Transform> t = rect ? MakeRectTransform() : nullptr;
    const bool made = t != nullptr;
    if (!t) t = std::make_unique<Transform>();
    transform_ = t.get();
    // Records what was really made, not what was asked for, so isRect() is false when the plain
    // transform stands in.
    rect_ = made;
    t->gameObject_ = this;
    t->typeName_ = made ? kRectTransform : "Transform";
    components_.push_back(std::move(t));
}

// Members die in reverse order of declaration, so the children go before this object's own
// components.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool rect) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), rect));
    GameObject* g = owned.get();
    World::Track(g->transform_);
    if (parent) {
        g->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        g->scene_ = SceneManager::GetActiveScene();
        g->scene_->roots_.push_back(std::move(owned));
    }
    // Runs after linking, so hooks already see the parent or scene. During a build the object
    // stays inactive in the hierarchy.
    if (detail::gBuildDepth == 0)
        g->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
    return g;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // During a build, an object not yet active only records its own flag, but one already active
    // is still refreshed, so switching it off runs OnDisable.
    if (detail::gBuildDepth == 0 || activeInHierarchy_)
        RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Activation comes in two steps: first the whole tree is marked active, then the hooks run,
// parents first, so an Awake can find any object of the tree (or scene) as active.
void GameObject::RefreshActive(bool parentActive) {
    std::vector<GameObject*> activated;
    RefreshFlags(parentActive, activated);
    RunEnableHooks(activated);
}

// Updates activeInHierarchy down the tree. What goes inactive gets OnDisable at once; what
// becomes active is collected for RunEnableHooks.
void GameObject::RefreshFlags(bool parentActive, std::vector<GameObject*>& activated) {
    bool now = activeSelf_ && parentActive && IsAlive();
    // An unchanged result ends the walk: switching a child off under an inactive parent alters
    // only activeSelf_, and no hook runs.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        activated.push_back(this);
    } else {
        // Indexing with a fresh size check survives an OnDisable that adds a component, which
        // could reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enableCalled_) {
                // Cleared before the call, so a nested deactivation cannot run OnDisable twice for
                // one OnEnable.
                c->enableCalled_ = false;
                c->OnDisable();
            }
            CoroutineScheduler::StopAll(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshFlags(activeInHierarchy_, activated);
}

void GameObject::RunEnableHooks(const std::vector<GameObject*>& activated) {
    for (GameObject* g : activated) {
        for (size_t i = 0; i < g->components_.size() && g->activeInHierarchy_; ++i) {
            Component* c = g->components_[i].get();
            if (!c->IsAlive()) continue;
            if (!c->awoken_) {
                // Set before the call: if Awake switches the object off and on, the nested pass
                // skips a second Awake, and enableCalled_ likewise prevents a second OnEnable.
                c->awoken_ = true;
                c->Awake();
            }
            // A hook may have switched the object off again.
            if (g->activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && c->IsAlive()) {
                c->enableCalled_ = true;
                c->OnEnable();
            }
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::string& typeName) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeName_ = typeName.empty() ? ComponentRegistry::NameOf(typeid(*raw)) : typeName;
    componentRoles_ |= raw->roles_;
    components_.push_back(std::move(c));
    World::Track(raw);
    // On an inactive object, awoken_ stays false and RunEnableHooks calls Awake at activation.
    if (activeInHierarchy_ && detail::gBuildDepth == 0) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && activeInHierarchy_ && raw->IsAlive() && !raw->enableCalled_) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
    }
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) {
        engine::LogError("unknown component type: {}", typeName.c_str());
        return nullptr;
    }
    if (dynamic_cast<Transform*>(c.get())) {
        engine::LogError("{}: an object has one transform, made with the object", typeName);
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c), typeName);
    return raw;
}

static GameObject* FindPathFrom(GameObject* root, std::string_view path) {
    // For "Canvas/SafeArea/Top" slash is 6: the root must be named "Canvas", and its transform
    // looks up "SafeArea/Top". Without a slash, the whole path is the root's name.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (root->name() != first || !root->IsAlive()) return nullptr;
    if (slash == std::string_view::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (GameObject* root : AllRootObjects())
            if (GameObject* g = FindPathFrom(root, nameOrPath); g && g->activeInHierarchy())
                return g;
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        root->Walk([&](GameObject* g) {
            // An inactive object does not end the walk; its descendants are visited too, but fail
            // the same test.
            if (g->IsAlive() && g->activeInHierarchy() && g->name() == nameOrPath) found = g;
            return found != nullptr;
        });
        if (found) break;
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        root->Walk([&](GameObject* g) {
            if (g->IsAlive() && g->activeInHierarchy() && g->tag() == tag) found = g;
            return found != nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRootObjects())
        root->Walk([&](GameObject* g) {
            if (g->IsAlive() && g->activeInHierarchy() && g->tag() == tag) out.push_back(g);
            // Returning false keeps the walk going, so matches come in root order, depth first.
            return false;
        });
    return out;
}

}  // namespace engine
