// A small program linked against the browser build of the engine and run under node. It
// exercises what a WebAssembly build is most likely to get wrong: coroutines (the browser
// toolchain has only the experimental ones), exceptions, RTTI, deferred destruction and weak
// handles, the seeded random source, whose first draws must be the very numbers the native
// tests expect, the device facts' browser answers and the rotation arithmetic.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../tests/unit/SeedOneDraws.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceFolders.h"
#include "engine/platform/TypeName.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts its frames and runs a coroutine that waits first a frame, then half a second, so
// the frame loop and the coroutine scheduler are both seen to work.
class Ticker : public engine::Component {
public:
    int updates = 0;
    int steps = 0;

    void Start() override { StartCoroutine(Run()); }
    void Update() override { ++updates; }

private:
    engine::Coroutine Run() {
        co_await engine::NextFrame();
        ++steps;
        co_await engine::WaitForSeconds(0.5f);
        ++steps;
    }
};

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Frame(kFrame);
}

void CheckHierarchy() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* top = engine::GameObject::Create("Top", canvas->transform());
    engine::GameObject::Create("Score", top->transform());
    engine::Transform* score = canvas->transform()->Find("Top/Score");
    Check(score && score->gameObject()->name() == "Score", "child path Top/Score is found");
    Check(!canvas->transform()->Find("Top/Missing"), "a missing child path is not found");

    top->SetActive(false);
    Check(score && !score->gameObject()->activeInHierarchy(),
          "a child of an inactive object is inactive");
    engine::World::Reset();
}

void CheckFramesAndCoroutines() {
    engine::GameObject* object = engine::GameObject::Create("Ticker");
    Ticker* ticker = object->AddComponent<Ticker>();
    RunFrames(2);
    Check(ticker->updates == 2, "two frames give two updates");
    Check(ticker->steps == 1, "the coroutine went on after one frame");
    RunFrames(40);
    Check(ticker->steps == 2, "the coroutine went on after half a second");

    engine::Ref<Ticker> handle(ticker);
    engine::Destroy(object);
    Check(!handle, "a handle reads as empty once Destroy is called");
    RunFrames(1);
    Check(engine::World::ObjectCount() == 0, "the destroyed object is gone after its frame");
    engine::World::Reset();
}

void CheckExceptions() {
    bool caught = false;
    try {
        throw std::runtime_error("thrown on purpose");
    } catch (const std::runtime_error& e) {
        caught = std::string(e.what()) == "thrown on purpose";
    }
    Check(caught, "an exception is caught with its message");
}

void CheckRandom() {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(engine::Random::Range(0, 1000));
        return values;
    };
    engine::Random::InitState(2048);
    std::vector<int> first = draw();
    engine::Random::InitState(2048);
    Check(draw() == first, "the same seed gives the same draws");

    for (const seedone::IntDraws& row : seedone::kIntDraws) {
        engine::Random::InitState(1);
        std::string got;
        bool same = true;
        for (int expected : row.first) {
            const int v = engine::Random::Range(row.minInclusive, row.maxExclusive);
            same = same && v == expected;
            got += " " + std::to_string(v);
        }
        Check(same, "seed 1 in [" + std::to_string(row.minInclusive) + ", " +
                        std::to_string(row.maxExclusive) + ") draws" + got);
    }
    for (const seedone::FloatDraws& row : seedone::kFloatDraws) {
        engine::Random::InitState(1);
        std::string got;
        bool same = true;
        for (float expected : row.first) {
            const float v = engine::Random::Range(row.minInclusive, row.maxInclusive);
            same = same && v == expected;
            char text[32];
            std::snprintf(text, sizeof text, " %.9g", static_cast<double>(v));
            got += text;
        }
        char range[64];
        std::snprintf(range, sizeof range, "[%g, %g]", static_cast<double>(row.minInclusive),
                      static_cast<double>(row.maxInclusive));
        Check(same, std::string("seed 1 in ") + range + " draws" + got);
    }
}

// The manager objects, and with them the driver's paths, are named by demangled type names.
void CheckDeviceFacts() {
    Check(engine::DeviceFolders::DataFolder("tilerise") == "/data",
          "the data folder is the IndexedDB mount /data");
    Check(engine::DeviceFolders::ProgramFolder().empty(), "there is no program folder");
    Check(engine::TypeName(typeid(engine::Transform)) == "engine::Transform",
          "type names are demangled");
    const engine::Vector3 e = engine::Quaternion::Euler(30, 45, 60).eulerAngles();
    Check(std::fabs(e.x - 30) < 1e-3f && std::fabs(e.y - 45) < 1e-3f && std::fabs(e.z - 60) < 1e-3f,
          "Euler angles read back as they were set");
}

}  // namespace

int main() {
    CheckHierarchy();
    CheckFramesAndCoroutines();
    CheckExceptions();
    CheckRandom();
    CheckDeviceFacts();
    if (failures > 0) {
        std::printf("engine-smoke: %d checks failed\n", failures);
        return 1;
    }
    std::printf("engine-smoke: ok\n");
    return 0;
}
