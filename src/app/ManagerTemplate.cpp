/*
 * Supplies what a manager's Instance needs from outside its own type: the tagged root object
 * managers are parented to, and a readable name for a newly made manager's object.
 */
#include "app/ManagerTemplate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/TypeName.h"

namespace manager_detail {

// "game::SoundManager" and "(anonymous namespace)::SoundManager" name the object
// "SoundManager", as the registered name would.
static std::string Unqualified(const std::string& name) {
    size_t colons = name.rfind("::");
    // A name with '<' stays whole, since its last "::" may sit inside the template arguments:
    // "Pool<game::Tile>" would be cut to "Tile>".
    return colons == std::string::npos || name.find('<') != std::string::npos
               ? name
               : name.substr(colons + 2);
}

engine::GameObject* ManagerRoot() {
    engine::GameObject* root = engine::GameObject::FindWithTag("ManagerRoot");
    if (!root) {
        root = engine::GameObject::Create("Manager");
        // The tag is what the lookup above finds next time; without it, each call would make
        // another root.
        root->set_tag("ManagerRoot");
        engine::DontDestroyOnLoad(root);
    }
    return root;
}

std::string TypeName(const std::type_info& type) {
    std::string registered = engine::ComponentRegistry::NameOf(type);
    if (!registered.empty()) return registered;
    return Unqualified(engine::TypeName(type));
}

}  // namespace manager_detail
