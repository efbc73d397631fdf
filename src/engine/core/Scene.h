// Scenes: the one loaded scene (replaced as a whole by each load, asynchronously) beside the
// persistent root scene that holds what must survive loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend class Resources;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// The progress of a scene load; done in a later frame than the request.
class AsyncOperation {
public:
    struct State {
        bool done = false;
        float progress = 0;
    };
    AsyncOperation() : state_(std::make_shared<State>()) {}
    explicit AsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}
    bool isDone() const { return state_->done; }
    float progress() const { return state_->progress; }

private:
    std::shared_ptr<State> state_;
};

class SceneManager {
public:
    // Replaces the loaded scene with the scene asset "Scenes/<name>" at the start of the next
    // frame. A missing asset gives an empty scene of that name (and one line on stderr).
    static AsyncOperation LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static Scene* PersistentScene();
    static bool IsLoading();

private:
    friend class World;
    static void ProcessPendingLoad();
};

}  // namespace engine
