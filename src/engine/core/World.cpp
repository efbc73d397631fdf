/*
 * Drives the frame loop and holds what it works on: components, scenes, delayed calls and objects
 * waiting to be destroyed, all in the one WorldState behind W(). Destruction has two steps:
 * Destroy flags and queues an object at once, and FlushDestroyed runs its hooks and frees it at
 * the end of the frame, so pointers used during a phase stay valid. Scene loads are likewise only
 * recorded on request and carried out early in the next Frame. Hooks may add components, calls or
 * destroys while a list is being walked, which is why the loops go by index up to a count taken
 * beforehand.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
extern int gBuildDepth;
}

namespace {

// A call waiting for its time, in scaled seconds of Time::time. Once token has expired, owner may
// only be compared as an address, not followed. Cancelling sets dead instead of erasing, since it
// can happen inside a call that RunInvokes is making.
struct DelayedCall {
    Component* owner;
    std::weak_ptr<int> token;
    std::function<void()> fn;
    double at;
    float interval;  // < 0: once
    bool dead = false;
};

// An object waiting to be destroyed. Its token tells whether something else (a scene load,
// an ancestor's destruction) freed it in the meantime.
struct Doomed {
    Object* obj;
    std::weak_ptr<int> token;
    Object* Get() const { return obj && !token.expired() ? obj : nullptr; }
};

// The component lists hold plain pointers while the objects own the components, so ForgetDestroyed
// has to run before any component is freed. The systems are not owned either.
struct WorldState {
    std::vector<Component*> behaviours;  // every live component, in creation order
    // The same, in creation order, per frame phase: not yet started, and still using Update
    // or LateUpdate (one that runs the do-nothing default leaves that list for good).
    std::vector<Component*> unstarted, updaters, lateUpdaters;
    std::vector<Doomed> pending;  // destroyed this frame, released at its end
    std::vector<std::pair<Doomed, double>> timedDestroys;
    std::vector<FrameSystem*> systems;
    std::vector<DelayedCall> invokes;
    std::unique_ptr<Scene> active = std::make_unique<Scene>();
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>();
    std::string pendingScene;
    std::shared_ptr<AsyncOperation::State> pendingOp;
    bool hasPending = false;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
WorldState& W() {
    static WorldState w;
    return w;
}

void MarkTree(GameObject* g) {
    g->Walk([](GameObject* o) {
        for (auto& c : o->components()) const_cast<Component*>(c.get())->StopAllCoroutines();
        return false;
    });
}

}  // namespace

// Delayed calls: Component::Invoke lands here.
void ScheduleInvoke(Component* owner, std::function<void()> fn, float delay, float interval) {
    // The due time counts scaled seconds, so with timeScale 0 a call with a positive delay does
    // not come due.
    W().invokes.push_back({owner, owner->Token(), std::move(fn), Time::time + delay, interval});
}
void CancelInvokes(const Component* owner) {
    for (auto& d : W().invokes)
        if (d.owner == owner) d.dead = true;
}
bool HasInvokes(const Component* owner) {
    for (auto& d : W().invokes)
        if (d.owner == owner && !d.dead) return true;
    return false;
}

// Makes each call that is due, at most once per frame. Calls added meanwhile land beyond n and
// wait for the next frame.
static void RunInvokes() {
    auto& w = W();
    size_t n = w.invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (w.invokes[i].dead) continue;
        // The token is tested first because owner may already be freed; an owner that is flagged
        // but still in memory loses its calls too.
        if (w.invokes[i].token.expired() || !w.invokes[i].owner->IsAlive()) {
            w.invokes[i].dead = true;
            continue;
        }
        // The small tolerance keeps rounding in the summed clock from putting a call off by a
        // frame.
        if (Time::time + 1e-9 < w.invokes[i].at) continue;
        auto fn = w.invokes[i].fn;  // the call may add invokes and move the vector
        // Rescheduled before the call is made, so a cancel from inside fn is not undone. The next
        // time counts from the due time, not from now: a call due at 1.0 with interval 0.5 that
        // runs at 1.1 is next due at 1.5. The lower bound makes an interval of 0 move forward too.
        if (w.invokes[i].interval >= 0)
            w.invokes[i].at += std::max(w.invokes[i].interval, 1e-6f);
        else
            w.invokes[i].dead = true;
        fn();
    }
    std::erase_if(w.invokes, [](const DelayedCall& d) { return d.dead; });
}

std::vector<GameObject*> AllRootObjects() {
    std::vector<GameObject*> out = W().active->GetRootGameObjects();
    for (GameObject* g : W().persistent->GetRootGameObjects()) out.push_back(g);
    return out;
}

// Leaves out roots already flagged for destruction, though roots_ owns them until they are
// flushed.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

// A new component joins every phase list without a test of which hooks it overrides; Frame takes
// it off the update lists once the default has run.
void World::Track(Component* c) {
    auto& w = W();
    w.behaviours.push_back(c);
    w.unstarted.push_back(c);
    w.updaters.push_back(c);
    w.lateUpdaters.push_back(c);
}

// Drops destroyed components from every list before their memory goes.
static void ForgetDestroyed() {
    auto& w = W();
    auto gone = [](const Component* c) { return !c->IsAlive(); };
    std::erase_if(w.behaviours, gone);
    std::erase_if(w.unstarted, gone);
    std::erase_if(w.updaters, gone);
    std::erase_if(w.lateUpdaters, gone);
}

// Adding a system twice has no effect. Systems are called in the order they were added, and must
// outlive their use here because only the pointer is kept.
void World::AddSystem(FrameSystem* s) {
    auto& v = W().systems;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

size_t World::ObjectCount() {
    size_t n = 0;
    for (GameObject* r : AllRootObjects())
        r->Walk([&](GameObject*) {
            ++n;
            return false;
        });
    return n;
}

void Destroy(Object* obj) { World::DestroyLater(obj); }

// Flags a tree and its components as destroyed, so that finds, handles and the frame loop
// no longer see them.
void World::MarkDestroyed(GameObject* g) {
    g->Walk([](GameObject* o) {
        o->destroyRequested_ = true;
        for (auto& c : o->components()) const_cast<Component*>(c.get())->destroyRequested_ = true;
        return false;
    });
}

void World::DestroyLater(Object* obj) {
    // An object already flagged is not queued again, so its destroy hooks run once however often
    // Destroy is called.
    if (!obj || !obj->IsAlive()) return;
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        MarkTree(g);
        MarkDestroyed(g);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) return;  // a transform goes only with its object
        c->StopAllCoroutines();
        c->destroyRequested_ = true;
    }
    W().pending.push_back({obj, obj->Token()});
}

void Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) return Destroy(obj);
    // The object stays alive and visible until the time comes; the token lets Frame drop the entry
    // if the object is freed earlier.
    W().timedDestroys.push_back({{obj, obj->Token()}, Time::time + delaySeconds});
}

void DontDestroyOnLoad(GameObject* obj) { World::MakePersistent(obj); }

// Moves the whole tree that obj belongs to, as only roots are owned by a scene. Does nothing when
// the tree is persistent already.
void World::MakePersistent(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->parent()) root = root->parent();
    Scene* persistent = SceneManager::PersistentScene();
    if (root->scene() == persistent) return;
    auto& from = root->scene()->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == root; });
    if (it == from.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    root->scene_ = persistent;
    persistent->roots_.push_back(std::move(owned));
}

// Runs the disable hooks of a tree, then its destroy hooks.
void World::RunDestroyHooks(GameObject* g) {
    // Two passes, so each component of the tree has had its OnDisable before the first OnDestroy
    // runs.
    g->Walk([](GameObject* o) {
        for (auto& c : o->components()) {
            Component* comp = const_cast<Component*>(c.get());
            if (comp->enableCalled_) {
                // Cleared before the hook, so OnDisable is not called a second time for the same
                // enable.
                comp->enableCalled_ = false;
                comp->OnDisable();
            }
        }
        return false;
    });
    g->Walk([](GameObject* o) {
        for (auto& c : o->components()) {
            Component* comp = const_cast<Component*>(c.get());
            comp->StopAllCoroutines();
            comp->CancelInvoke();
            // A component that was never awoken, such as one on an object that was never active,
            // gets no OnDestroy.
            if (comp->awoken_) comp->OnDestroy();
        }
        return false;
    });
    // What was added to the tree after Destroy, or by these hooks, goes with it.
    MarkDestroyed(g);
}

// Destroys a tree at once instead of at the end of the frame, for scene changes and Reset. The
// erase at the end frees it, so g must not be used afterwards.
void World::DestroyNow(GameObject* g) {
    MarkDestroyed(g);
    RunDestroyHooks(g);
    ForgetDestroyed();
    auto& list = g->parent_ ? g->parent_->children_ : g->scene()->roots_;
    std::erase_if(list, [&](auto& u) { return u.get() == g; });
}

void World::FlushDestroyed() {
    auto& w = W();
    // Destroy hooks may destroy further objects. Those go into the emptied pending list and are
    // handled by another round, until none are left.
    while (!w.pending.empty()) {
        std::vector<Doomed> batch;
        batch.swap(w.pending);
        std::vector<GameObject*> objects;
        std::vector<Component*> comps;
        for (const Doomed& d : batch) {
            Object* o = d.Get();
            if (!o) continue;  // already freed, by a scene load
            if (auto* g = dynamic_cast<GameObject*>(o))
                objects.push_back(g);
            else
                comps.push_back(static_cast<Component*>(o));
        }
        // Drop objects whose ancestor goes too: the ancestor takes them along.
        std::erase_if(objects, [&](GameObject* g) {
            // With a parent, its child and its grandchild all queued, only the parent stays. A
            // dropped ancestor does no harm to the search, as it has a higher one that is kept.
            for (GameObject* a = g->parent(); a; a = a->parent())
                if (std::find(objects.begin(), objects.end(), a) != objects.end()) return true;
            return false;
        });
        // The search starts at the component's own object, whose RunDestroyHooks will cover it;
        // keeping it here would free it twice over.
        std::erase_if(comps, [&](Component* c) {
            for (GameObject* a = c->gameObject(); a; a = a->parent())
                if (std::find(objects.begin(), objects.end(), a) != objects.end()) return true;
            return false;
        });
        for (Component* c : comps) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            c->CancelInvoke();
            if (c->awoken_) c->OnDestroy();
        }
        // All hooks of the batch run before anything is freed, so a hook can still reach another
        // object that is going. The lists are cleaned next, while the flags in the components can
        // still be read.
        for (GameObject* g : objects) RunDestroyHooks(g);
        ForgetDestroyed();
        for (Component* c : comps) {
            c->gameObject()->ForgetFoundComponents();
            auto& list = c->gameObject()->components_;
            std::erase_if(list, [&](auto& u) { return u.get() == c; });
        }
        for (GameObject* g : objects) {
            auto& list = g->parent_ ? g->parent_->children_ : g->scene()->roots_;
            std::erase_if(list, [&](auto& u) { return u.get() == g; });
        }
    }
}

// Advances the clocks by dt real seconds and runs the phases in a fixed order: scene load,
// systems' PreUpdate, timed destroys, Start, Update, coroutines, delayed calls, systems' Update,
// LateUpdate, end-of-frame coroutines, systems' EndFrame, and last the release of destroyed
// objects.
void World::Frame(float dt) {
    auto& w = W();
    Time::unscaledDeltaTime = dt;
    // With dt 0.02 and timeScale 0.5, time moves on by 0.01 and unscaledTime by 0.02.
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    ++Time::frameCount;

    SceneManager::ProcessPendingLoad();
    for (FrameSystem* s : w.systems) s->PreUpdate();

    // Timed destroys whose time has come.
    for (auto& [doomed, at] : w.timedDestroys)
        if (doomed.Get() && Time::time >= at) {
            // This only flags and queues; the object is released by the flush that ends this
            // frame. Clearing obj makes the erase below drop the entry.
            Destroy(doomed.obj);
            doomed.obj = nullptr;
        }
    std::erase_if(w.timedDestroys, [](auto& p) { return p.first.Get() == nullptr; });

    // Components made during a phase join it the next frame; the lists are compacted only
    // in a frame that took something out of them.
    size_t n = w.unstarted.size();
    size_t started = 0;
    for (size_t i = 0; i < n && i < w.unstarted.size(); ++i) {
        Component* c = w.unstarted[i];
        // An inactive or disabled component stays in the list, so its Start waits for the first
        // frame in which it is active.
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            ++started;
            c->Start();
        }
    }
    if (started) std::erase_if(w.unstarted, [](Component* c) { return c->started_; });
    // Counted after the Start phase, so a component started in this frame also gets its first
    // Update now. One made by a Start is in the list but is passed over, as it has not started.
    n = w.updaters.size();
    size_t dropped = 0;
    for (size_t i = 0; i < n && i < w.updaters.size(); ++i) {
        Component* c = w.updaters[i];
        if (c->started_ && c->isActiveAndEnabled()) {
            c->Update();
            // Reading c after its Update is possible even if it destroyed itself, as the memory is
            // kept until FlushDestroyed.
            dropped += !c->updates_;
        }
    }
    if (dropped) std::erase_if(w.updaters, [](Component* c) { return !c->updates_; });
    CoroutineScheduler::StepFrame();
    RunInvokes();
    for (FrameSystem* s : w.systems) s->Update();
    // LateUpdate comes after coroutines, delayed calls and the systems' Update, so it sees what
    // they changed in this frame.
    n = w.lateUpdaters.size();
    dropped = 0;
    for (size_t i = 0; i < n && i < w.lateUpdaters.size(); ++i) {
        Component* c = w.lateUpdaters[i];
        if (c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
            dropped += !c->lateUpdates_;
        }
    }
    if (dropped) std::erase_if(w.lateUpdaters, [](Component* c) { return !c->lateUpdates_; });
    CoroutineScheduler::StepEndOfFrame();
    for (FrameSystem* s : w.systems) s->EndFrame();
    FlushDestroyed();
}

// Goes over every live component, not just started ones, so OnApplicationPause can reach a
// component before its Start.
void World::ApplicationPause(bool paused) {
    auto& w = W();
    size_t n = w.behaviours.size();
    for (size_t i = 0; i < n && i < w.behaviours.size(); ++i) {
        Component* c = w.behaviours[i];
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// Returns the world to its first state, with the systems still registered. They are reset first,
// while the objects still exist; then the trees go with their hooks, and only then are the lists
// emptied, which also discards what those hooks added.
void World::Reset() {
    auto& w = W();
    for (FrameSystem* s : w.systems) s->Reset();
    FlushDestroyed();
    // Looks at the last root afresh each time, because a destroy hook may change the list.
    for (Scene* s : {w.active.get(), w.persistent.get()})
        while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
    CoroutineScheduler::Clear();
    w.behaviours.clear();
    w.unstarted.clear();
    w.updaters.clear();
    w.lateUpdaters.clear();
    w.pending.clear();
    w.timedDestroys.clear();
    w.invokes.clear();
    w.active = std::make_unique<Scene>();
    w.persistent = std::make_unique<Scene>();
    w.persistent->name_ = "DontDestroyOnLoad";
    w.persistent->loaded_ = true;
    w.hasPending = false;
    w.pendingOp.reset();
    Resources::ClearCache();
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::time = Time::unscaledTime = Time::realtimeSinceStartup = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    Application::quitRequested = false;
    Application::targetFrameRate = 60;
}

// Scenes.

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    auto& w = W();
    // A newer request replaces an older one; the older one is done when the newer is, as
    // only then has the scene changed.
    if (!w.pendingOp) w.pendingOp = std::make_shared<AsyncOperation::State>();
    // Only the latest name is kept: after requests for A and then B in one frame, B alone is
    // loaded and both operations turn done together.
    w.pendingScene = name;
    w.hasPending = true;
    return AsyncOperation(w.pendingOp);
}

Scene* SceneManager::GetActiveScene() { return W().active.get(); }
Scene* SceneManager::PersistentScene() {
    auto& w = W();
    // The empty name marks a persistent scene not yet set up, so the first caller sets it up and
    // later ones find it ready.
    if (w.persistent->name_.empty()) {
        w.persistent->name_ = "DontDestroyOnLoad";
        w.persistent->loaded_ = true;
    }
    return w.persistent.get();
}
bool SceneManager::IsLoading() { return W().hasPending; }

void SceneManager::ProcessPendingLoad() {
    auto& w = W();
    if (!w.hasPending) return;
    // The request is taken out before any hook runs. A hook that asks for another scene thus gets
    // a fresh operation and is served in the next frame, not mixed into this load.
    w.hasPending = false;
    std::string name = w.pendingScene;
    auto op = w.pendingOp;
    w.pendingOp.reset();

    // Objects already queued get their hooks and go first; then the remaining trees are destroyed
    // while the old scene is still the active one. The new scene takes its place only once the old
    // one is empty.
    World::FlushDestroyed();
    Scene* old = w.active.get();
    while (!old->roots_.empty()) World::DestroyNow(old->roots_.back().get());
    w.active = std::make_unique<Scene>();
    w.active->name_ = name;

    if (auto text = Resources::LoadBytes("Scenes/" + name)) {
        // Parsing without exceptions gives a discarded value for bad text, which the next test
        // turns into an error line and an empty scene.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            engine::LogError("scene Scenes/{}: not a valid scene file", name.c_str());
        } else if (doc.contains("objects") && doc["objects"].is_array()) {
            // As in a template, hooks wait until the whole scene exists and is active: an
            // Awake may look for an object of a later root.
            std::vector<GameObject*> roots;
            ++detail::gBuildDepth;
            for (auto& node : doc["objects"])
                if (GameObject* g = Resources::Build(node, nullptr)) roots.push_back(g);
            --detail::gBuildDepth;
            std::vector<GameObject*> activated;
            // Flags are refreshed for all roots into one list before any enable hook runs, so the
            // hooks find every root in its final state.
            for (GameObject* g : roots) g->RefreshFlags(true, activated);
            GameObject::RunEnableHooks(activated);
        }
    }
    // Set after the enable hooks, which therefore still see isLoaded() as false. A missing or
    // invalid file ends here too, so whoever waits on the operation is not left waiting.
    w.active->loaded_ = true;
    op->progress = 1;
    op->done = true;
}

}  // namespace engine
