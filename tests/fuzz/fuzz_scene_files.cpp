// Scene and template files: a template is instantiated and destroyed, a scene is loaded as
// the only scene; both then live through a frame. The first byte picks which.
#include <cstdlib>

#include "FuzzGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    engine::Driver& driver = fuzz::Game();
    static const bool searched = [] {
        std::vector<std::string> dirs = engine::Resources::SearchPaths();
        dirs.insert(dirs.begin(), fuzz::ScratchDir());
        engine::Resources::SetSearchPaths(dirs);
        return true;
    }();
    (void)searched;
    const std::string text(fuzz::Text(data + 1, size - 1));
    if (data[0] & 1) {
        fuzz::WriteScratchFile(text, "Scenes/fuzz.json");
        engine::SceneManager::LoadSceneAsync("fuzz");
        driver.Run("frames 2");
    } else {
        engine::Resources::ClearCache();
        engine::Resources::RegisterTemplateText("Fuzz/template", text);
        if (const engine::Template* t = engine::Resources::LoadTemplate("Fuzz/template")) {
            if (engine::GameObject* g = engine::Instantiate(t)) engine::Destroy(g);
        }
        driver.Run("frames 1");
    }
    return 0;
}
