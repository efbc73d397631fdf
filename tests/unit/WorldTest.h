// What the engine tests share: a fresh world per case, frames at the headless rate, and a
// probe component that writes each lifecycle hook it receives into one log, so a test can
// compare the order of hooks across objects with a single expected list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace enginetest {

inline constexpr float kFrame = 1 / 60.f;

// Every hook of every probe, as "<object>.<Hook>", in the order they ran.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

inline void Note(const engine::Component& c, const std::string& hook) {
    HookLog().push_back(c.name() + "." + hook);
}

// Records its hooks; the frame-hook switch lets a test look at creation and end only.
class Probe : public engine::Component {
public:
    static inline bool logFrames = true;

    void Awake() override { Note(*this, "Awake"); }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void Start() override { Note(*this, "Start"); }
    void Update() override {
        if (logFrames) Note(*this, "Update");
    }
    void LateUpdate() override {
        if (logFrames) Note(*this, "LateUpdate");
    }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Note(*this, paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }
};

// A fresh engine before and after every case; the asset folders are put back as found.
class WorldTest : public testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = engine::Resources::SearchPaths();
        engine::World::Reset();
        HookLog().clear();
        Probe::logFrames = true;
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Resources::SetSearchPaths(savedPaths_);
        HookLog().clear();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Frame(kFrame);
    }

    // The log since the last call, which then starts empty.
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(HookLog());
        return out;
    }

    static engine::GameObject* WithProbe(const std::string& name,
                                         engine::Transform* parent = nullptr) {
        engine::GameObject* g = engine::GameObject::Create(name, parent);
        g->AddComponent<Probe>();
        return g;
    }

private:
    std::vector<std::string> savedPaths_;
};

}  // namespace enginetest
