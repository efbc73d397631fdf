/*
 * Finds assets in the search folders, parses template files into JSON trees, and turns such trees
 * into scene objects and back. Loading looks first at the cached templates, then at the generated
 * ones, then at the files, and a miss goes to the platform's handler or to the log. Building walks
 * a tree recursively, and each component reads its own fields through a JsonReader; Serialize
 * walks a live object the same way with a JsonWriter, so cloning is a write followed by a build.
 * The search folders, caches and handler sit in one shared state that lasts as long as the
 * process.
 */
#include "engine/core/Resources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
// Counts the Build calls in progress, one inside another; Build uses it to leave activation to the
// outermost one.
extern int gBuildDepth;
}

using nlohmann::json;

namespace {

// Templates holds what LoadTemplate has handed out and owns those objects; generated holds
// registered trees, which outlive a ClearCache. The generation starts at 1, so a caller that
// remembers 0 for "not looked yet" sees a difference at once.
struct ResourceState {
    std::vector<std::string> dirs{"assets"};
    std::unordered_map<std::string, std::unique_ptr<Template>> templates;
    std::unordered_map<std::string, std::shared_ptr<const json>> generated;
    std::set<std::string> reportedMissing;
    uint64_t generation = 1;
    std::function<void(const std::string&)> missingHandler;
};

// Built on first use, so code that runs during static initialisation can already reach it.
ResourceState& S() {
    static ResourceState s;
    return s;
}

// With a handler set, each miss is passed on, repeats included, and nothing is logged or
// remembered here.
void ReportMissing(const std::string& what) {
    // Still on its way, not lost: the platform fetches it (again, after a failed fetch).
    if (S().missingHandler) return S().missingHandler(what);
    // The insert succeeds only the first time a path is seen, which keeps a lookup made every
    // frame from filling the log.
    if (S().reportedMissing.insert(what).second)
        engine::LogWarning("missing asset: {}", what.c_str());
}

// Binary mode keeps the bytes as they are, line endings included. An empty file is a success with
// an empty string; false means only that the file could not be opened.
bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Reads a component's fields from a JSON object; absent fields keep their values.
class JsonReader final : public PropertyVisitor {
public:
    // Keeps a reference, so the JSON object must outlive the reader.
    explicit JsonReader(const json& j) : j_(j) {}
    void Visit(const char* n, bool& v) override { Get(n, v); }
    void Visit(const char* n, int& v) override { Get(n, v); }
    void Visit(const char* n, float& v) override { Get(n, v); }
    void Visit(const char* n, std::string& v) override { Get(n, v); }
    // Needs at least two leading numbers; further elements are ignored, and a shorter or mixed
    // array leaves the vector as it was.
    void Visit(const char* n, Vector2& v) override {
        if (const json* a = Array(n, 2)) v = {(*a)[0].get<float>(), (*a)[1].get<float>()};
    }
    void Visit(const char* n, Vector3& v) override {
        if (const json* a = Array(n, 3))
            v = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
    }
    // Takes either a hex string or an array of three or four numbers. Array checks only the first
    // three, so the fourth is tested here, and a missing or non-numeric alpha becomes 1.
    void Visit(const char* n, Color& v) override {
        auto it = j_.find(n);
        if (it == j_.end()) return;
        if (it->is_string()) {
            v = ParseHex(it->get<std::string>(), v);
        } else if (const json* a = Array(n, 3)) {
            v = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>(),
                 a->size() > 3 && (*a)[3].is_number() ? (*a)[3].get<float>() : 1.0f};
        }
    }
    void Visit(const char* n, std::vector<std::string>& v) override { GetList(n, v); }
    void Visit(const char* n, std::vector<float>& v) override { GetList(n, v); }
    void Visit(const char* n, std::vector<int>& v) override { GetList(n, v); }

private:
    // A value of the wrong kind is treated like an absent one and the field keeps what it had; a
    // JSON true is not taken as the number 1, nor 1 as true.
    template <typename T>
    void Get(const char* n, T& v) {
        auto it = j_.find(n);
        if (it == j_.end()) return;
        if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string()) v = it->get<std::string>();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) v = it->get<bool>();
        } else if (std::optional<T> n = Number<T>(*it)) {
            v = *n;
        }
    }
    // A number that fits T: a file's 1e95 for an int field (or a fraction of one) is no
    // value of it, and converting it would be undefined.
    template <typename T>
    static std::optional<T> Number(const json& e) {
        // Integers are compared in their stored signedness, since a large unsigned value read as
        // signed would turn negative. Fractions are cut toward zero once in range: for a 32-bit
        // int, 2147483647.5 is accepted as 2147483647, while 2147483648.0 is refused.
        if constexpr (std::is_integral_v<T>) {
            if (e.is_number_integer()) {
                const bool fits = e.is_number_unsigned()
                                      ? e.get<uint64_t>() <= uint64_t{std::numeric_limits<T>::max()}
                                      : std::in_range<T>(e.get<int64_t>());
                if (fits) return e.get<T>();
            } else if (e.is_number_float()) {
                const double d = e.get<double>();
                // Bounds one past each end, so that the truncated value is in range (and NaN
                // fails both).
                if (d > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
                    d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                    return static_cast<T>(d);
            }
            return std::nullopt;
        } else {
            if (!e.is_number()) return std::nullopt;
            return e.get<T>();
        }
    }
    // Replaces the whole list instead of merging into it. Elements that do not fit are dropped and
    // the later ones move up: [1, "x", 3] read as ints gives 1, 3. A field that is absent or no
    // array leaves the old list.
    template <typename T>
    void GetList(const char* n, std::vector<T>& v) {
        auto it = j_.find(n);
        if (it == j_.end() || !it->is_array()) return;
        v.clear();
        for (auto& e : *it) {
            if constexpr (std::is_same_v<T, std::string>) {
                if (e.is_string()) v.push_back(e.get<std::string>());
            } else if (std::optional<T> n = Number<T>(e)) {
                v.push_back(*n);
            }
        }
    }
    // Returns a pointer into the document, or null unless the first min elements are all numbers,
    // so callers can index that far unchecked.
    const json* Array(const char* n, size_t min) {
        auto it = j_.find(n);
        if (it == j_.end() || !it->is_array() || it->size() < min) return nullptr;
        for (size_t i = 0; i < min; ++i)
            if (!(*it)[i].is_number()) return nullptr;
        return &*it;
    }
    // Reads RRGGBB or RRGGBBAA, with or without the "#"; any other length gives the fallback. Six
    // digits are shifted up to make room for a full alpha: "#ff8000" becomes 0xff8000ff, which is
    // red 1, green 128 / 255, blue 0, alpha 1.
    static Color ParseHex(const std::string& s, Color fallback) {
        std::string h = s[0] == '#' ? s.substr(1) : s;
        if (h.size() != 6 && h.size() != 8) return fallback;
        unsigned long v = std::strtoul(h.c_str(), nullptr, 16);
        if (h.size() == 6) v = (v << 8) | 0xff;
        return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f,
                ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
    }
    const json& j_;
};

// The mirror of JsonReader: it uses the same field names and array shapes, so what it writes can
// be read back. A change to one form has to be made in both.
class JsonWriter final : public PropertyVisitor {
public:
    explicit JsonWriter(json& j) : j_(j) {}
    void Visit(const char* n, bool& v) override { j_[n] = v; }
    void Visit(const char* n, int& v) override { j_[n] = v; }
    void Visit(const char* n, float& v) override { j_[n] = v; }
    void Visit(const char* n, std::string& v) override { j_[n] = v; }
    void Visit(const char* n, Vector2& v) override { j_[n] = {v.x, v.y}; }
    void Visit(const char* n, Vector3& v) override { j_[n] = {v.x, v.y, v.z}; }
    void Visit(const char* n, Color& v) override { j_[n] = {v.r, v.g, v.b, v.a}; }
    void Visit(const char* n, std::vector<std::string>& v) override { j_[n] = v; }
    void Visit(const char* n, std::vector<float>& v) override { j_[n] = v; }
    void Visit(const char* n, std::vector<int>& v) override { j_[n] = v; }

private:
    json& j_;
};

GameObject* BuildNode(const json& node, Transform* parent);

// Runs on a fresh object and again over one built from a template, so only the keys present may
// change anything. Children are added to those the template brought, not matched against them.
void ApplyNode(GameObject* g, const json& node) {
    if (auto it = node.find("name"); it != node.end() && it->is_string())
        g->set_name(it->get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string())
        g->set_tag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer())
        g->set_layer(it->get<int>());
    // An interface widget keeps its rectangle under "rect"; a node over a template may
    // override either.
    for (const char* key : {"rect", "transform"})
        if (auto it = node.find(key); it != node.end() && it->is_object()) {
            JsonReader r(*it);
            g->transform()->Properties(r);
        }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        // A component the object already had (from a nested template) takes the overrides of
        // the first entry of its type; other entries add components, so that an object may
        // hold several of one type.
        const size_t inherited = g->components().size();
        // Marks the inherited components already overridden. If the template has one component of
        // a type and the node lists two entries of that type, the first entry changes the existing
        // one and the second adds another.
        std::vector<bool> taken(inherited, false);
        for (auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) continue;
            std::string type = cj["type"].get<std::string>();
            Component* c = nullptr;
            // Looks only at the components present before this loop began, so an entry never
            // overrides one that an earlier entry added. The transform is left out because "rect"
            // and "transform" above set it.
            for (size_t i = 0; i < inherited && !c; ++i) {
                Component* existing = g->components()[i].get();
                if (!taken[i] && existing->TypeName() == type &&
                    !dynamic_cast<Transform*>(existing)) {
                    taken[i] = true;
                    c = existing;
                }
            }
            if (!c) c = g->AddComponent(type);
            // When no component comes back for the type, the entry is skipped and the rest of the
            // object is still built.
            if (!c) continue;
            JsonReader r(cj);
            c->Properties(r);
            if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean())
                c->set_enabled(en->get<bool>());
        }
    }
    // Recursion through BuildNode lets a child be a template reference too.
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it) BuildNode(ch, g->transform());
    if (auto it = node.find("active"); it != node.end() && it->is_boolean())
        g->SetActive(it->get<bool>());
}

// Turns one node into an object under parent. A template reference is built from the template's
// tree first and the node's own fields are laid over it; a plain node starts from a new object.
GameObject* BuildNode(const json& node, Transform* parent) {
    if (!node.is_object()) return nullptr;
    // A node may stand for a whole template, with its own fields as overrides.
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        // A template that names itself, directly or through others, would never end.
        static int nesting = 0;
        // The counter is shared by the whole recursion: sixteen levels of templates inside
        // templates load, and the next one is refused.
        const Template* t =
            nesting < 16 ? Resources::LoadTemplate(it->get<std::string>()) : nullptr;
        if (nesting >= 16)
            engine::LogError("asset {}: templates nested too deep", it->get<std::string>().c_str());
        ++nesting;
        // A "Missing" object stands in when the template could not be loaded. It still takes the
        // node's fields below, so its name, children and place in the tree are kept.
        GameObject* g = t ? BuildNode(t->tree(), parent) : GameObject::Create("Missing", parent);
        --nesting;
        // Must follow the template's build, as the later write wins; the counter is already back
        // down, so children listed here count from this node's own level.
        ApplyNode(g, node);
        return g;
    }
    // The kind of transform is chosen when the object is created, so it is worked out before any
    // field is read: a "rect" key, or an "anchorMin" inside "transform", marks an interface
    // object.
    bool rect =
        node.contains("rect") || (node.contains("transform") && node["transform"].is_object() &&
                                  node["transform"].contains("anchorMin"));
    GameObject* g = GameObject::Create("GameObject", parent, rect);  // ApplyNode names it
    ApplyNode(g, node);
    return g;
}

}  // namespace

// Drops the cache because the same path may lead to another file in the new folders. Template
// pointers obtained earlier are invalid afterwards.
void Resources::SetSearchPaths(std::vector<std::string> dirs) {
    S().dirs = std::move(dirs);
    ClearCache();
}

const std::vector<std::string>& Resources::SearchPaths() { return S().dirs; }

// Folders are the outer loop, so an earlier folder wins whatever the extension: with folders a and
// b, "a/t.txt" is found before "b/t". An empty path, or one with ".." anywhere in it, even "x..y",
// finds nothing.
std::optional<std::string> Resources::ResolveFile(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    for (const std::string& dir : S().dirs)
        for (const char* ext : {"", ".json", ".bytes", ".txt"}) {
            std::string file = dir + "/" + path + ext;
            std::error_code ec;  // a folder of the same name must not hide "<path>.json"
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    return std::nullopt;
}

// An empty file gives an empty string, not nullopt. A file that is found but cannot be opened is
// reported like a missing one.
std::optional<std::string> Resources::LoadBytes(const std::string& path) {
    std::string out;
    if (auto file = ResolveFile(path); file && ReadFile(*file, out)) return out;
    ReportMissing(path);
    return std::nullopt;
}

// The cache owns the result: the pointer lasts until ClearCache, SetSearchPaths or a
// RegisterTemplate for the same path. Failures are not cached, so a later call looks again and can
// find a file that has since arrived.
const Template* Resources::LoadTemplate(const std::string& path) {
    auto& s = S();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
    std::shared_ptr<const json> tree;
    if (auto g = s.generated.find(path); g != s.generated.end()) {
        tree = g->second;
    } else {
        std::string text;
        auto file = ResolveFile(path);
        if (!file || !ReadFile(*file, text)) {
            ReportMissing(path);
            return nullptr;
        }
        // With exceptions turned off, bad text comes back as a discarded value, which the next
        // line tests.
        auto doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            engine::LogError("asset {}: not a valid template file", file->c_str());
            return nullptr;
        }
        tree = std::make_shared<const json>(std::move(doc));
    }
    auto t = std::make_unique<Template>(path, tree);
    const Template* raw = t.get();
    s.templates[path] = std::move(t);
    return raw;
}

void Resources::RegisterTemplate(const std::string& path, const json& tree) {
    S().generated[path] = std::make_shared<const json>(tree);
    // Without this, a template cached under the path would go on hiding the new tree. Pointers to
    // the old one end here.
    S().templates.erase(path);
}

void Resources::RegisterTemplateText(const std::string& path, const std::string& jsonText) {
    auto doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        engine::LogError("generated template {}: invalid JSON", path.c_str());
        return;
    }
    RegisterTemplate(path, doc);
}

// Cached templates stay, since only failed lookups can turn out differently now.
void Resources::Arrived() {
    S().reportedMissing.clear();
    ++S().generation;
}

uint64_t Resources::Generation() { return S().generation; }

void Resources::Wanted(const std::string& path) {
    if (S().missingHandler) S().missingHandler(path);
}

void Resources::SetMissingHandler(std::function<void(const std::string&)> handler) {
    S().missingHandler = std::move(handler);
}

// Leaves the generated trees in place, because no file could bring them back; the generation does
// not change either.
void Resources::ClearCache() {
    S().templates.clear();
    S().reportedMissing.clear();
}

// Activation waits until the outermost Build has the whole tree in place, then starts from the
// parent's state, or from active for a root. A Build called while another runs leaves this to the
// outer one.
GameObject* Resources::Build(const json& node, Transform* parent) {
    ++detail::gBuildDepth;
    GameObject* g = BuildNode(node, parent);
    --detail::gBuildDepth;
    if (g && detail::gBuildDepth == 0)
        g->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
    return g;
}

json Resources::Serialize(const GameObject* obj) {
    json node;
    node["name"] = obj->name();
    node["tag"] = obj->tag();
    node["layer"] = obj->layer();
    node["active"] = obj->activeSelf();
    json t = json::object();
    JsonWriter tw(t);
    obj->transform()->Properties(tw);
    // The key records the kind of transform, as BuildNode picks the kind from it.
    if (obj->transform()->TypeName() == "RectTransform")
        node["rect"] = t;
    else
        node["transform"] = t;
    json comps = json::array();
    for (auto& c : obj->components()) {
        // The transform has been written above, and a component without a type name could not be
        // created again from the file.
        if (c.get() == obj->transform() || !c->IsAlive() || c->TypeName().empty()) continue;
        json cj = json::object();
        JsonWriter w(cj);
        c->Properties(w);
        // Written after the fields, so a property that happened to be called "type" cannot replace
        // the real one.
        cj["type"] = c->TypeName();
        // Only the disabled state is stored; a component without the key keeps the state it was
        // created with.
        if (!c->enabled()) cj["enabled"] = false;
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    json children = json::array();
    for (auto& ch : obj->children())
        if (ch->IsAlive()) children.push_back(Serialize(ch.get()));
    node["children"] = std::move(children);
    return node;
}

GameObject* Instantiate(const Template* tmpl, Transform* parent) {
    if (!tmpl) return nullptr;
    return Resources::Build(tmpl->tree(), parent);
}

// The copy passes through JSON, so it carries only what the components' Properties visit, and
// other run-time state is not copied. The name changes after the build, on the top object alone;
// children keep theirs.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    json tree = Resources::Serialize(original);
    GameObject* copy = Resources::Build(tree, parent);
    if (copy) copy->set_name(original->name() + "(Clone)");
    return copy;
}

}  // namespace engine
