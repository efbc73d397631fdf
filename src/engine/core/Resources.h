// Assets by resource path ("Prefabs/risingText", "Table/Message_Kor"), searched in the asset
// folders in order; templates are instantiated into scene objects, and live objects cloned.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A parsed object tree from a template file (or one registered by a generator).
class Template {
public:
    Template(std::string path, std::shared_ptr<const nlohmann::json> tree)
        : path_(std::move(path)), tree_(std::move(tree)) {}
    const std::string& path() const { return path_; }
    const nlohmann::json& tree() const { return *tree_; }

private:
    std::string path_;
    std::shared_ptr<const nlohmann::json> tree_;
};

class Resources {
public:
    static void SetSearchPaths(std::vector<std::string> dirs);
    static const std::vector<std::string>& SearchPaths();
    // The file of a resource path: tried as given, then with ".json", ".bytes", ".txt".
    static std::optional<std::string> ResolveFile(const std::string& path);
    // Raw bytes of a resource; nullopt (and one line on stderr, once) when missing.
    static std::optional<std::string> LoadBytes(const std::string& path);
    // A template by path (cached); nullptr (and one line on stderr, once) when missing.
    static const Template* LoadTemplate(const std::string& path);
    // Makes a generated template available under a path, ahead of the files.
    static void RegisterTemplate(const std::string& path, const nlohmann::json& tree);
    static void RegisterTemplateText(const std::string& path, const std::string& jsonText);
    static void ClearCache();
    // Files may arrive while the game runs (the browser fetches packages after the title):
    // Arrived says so, which forgets what was reported missing and steps the generation,
    // so that whoever found a file missing knows to look again.
    static void Arrived();
    static uint64_t Generation();
    // Called with a resource path that was asked for and not found, so that the platform
    // can fetch the package holding it; none by default.
    static void SetMissingHandler(std::function<void(const std::string&)> handler);
    // Tells the missing handler of a resource looked for without LoadBytes (a font face
    // probed under several extensions); says nothing without a handler.
    static void Wanted(const std::string& path);
    // Builds an object tree from JSON (a template's or a scene's object) under parent.
    static GameObject* Build(const nlohmann::json& node, Transform* parent);
    // The JSON that Build would turn back into a copy of obj.
    static nlohmann::json Serialize(const GameObject* obj);
};

// Creates an object from a template under parent (a root of the active scene when null).
GameObject* Instantiate(const Template* tmpl, Transform* parent = nullptr);
// Creates a copy of a live object (its stored fields and children) under parent.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
