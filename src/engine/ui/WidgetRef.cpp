/*
 * Translates between an object and the relative path that names it. PathBetween must write the
 * notation FindRelative reads, "../" for a step up and "." for the object reached, or stored links
 * stop resolving.
 */
#include "engine/ui/WidgetRef.h"

#include <vector>

namespace engine {

GameObject* FindRelative(const GameObject* from, std::string_view path) {
    const GameObject* at = from;
    while (at && path.substr(0, 3) == "../") {
        at = at->parent();
        path.remove_prefix(3);
    }
    if (!at) return nullptr;
    if (path.empty() || path == ".") return const_cast<GameObject*>(at);
    Transform* t = at->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

std::string PathBetween(const GameObject* from, const GameObject* to) {
    if (!from || !to) return {};
    std::string up;
    // Tries from itself, then each ancestor, so the nearest shared one gives the path: between
    // siblings a and b it is "../b".
    for (const GameObject* base = from; base; base = base->parent()) {
        std::vector<const GameObject*> chain;
        const GameObject* g = to;
        while (g && g != base) {
            chain.push_back(g);
            g = g->parent();
        }
        if (g == base) {
            std::string path = up;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (it != chain.rbegin()) path += '/';
                path += (*it)->name();
            }
            if (chain.empty()) path += ".";
            return path;
        }
        up += "../";
    }
    return {};
}

}  // namespace engine
