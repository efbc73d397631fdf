/*
 * Gives ManagerTemplate::Instance the parts that need no template: the shared root object and the
 * name for a new manager's object. ManagerRoot looks the root up by tag and creates it only when
 * none is found. TypeName prefers the registered name, then the demangled one, then the raw type
 * name.
 */
#include "app/ManagerTemplate.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "engine/core/ComponentRegistry.h"

namespace manager_detail {

// "game::SoundManager" and "(anonymous namespace)::SoundManager" name the object
// "SoundManager", as the registered name would.
static std::string Unqualified(const std::string& name) {
    // Names with template arguments stay whole, since the last "::" may lie inside them:
    // "Box<game::A>" would be cut to "A>".
    size_t colons = name.rfind("::");
    return colons == std::string::npos || name.find('<') != std::string::npos
               ? name
               : name.substr(colons + 2);
}

engine::GameObject* ManagerRoot() {
    engine::GameObject* root = engine::GameObject::FindWithTag("ManagerRoot");
    if (!root) {
        root = engine::GameObject::Create("Manager");
        root->set_tag("ManagerRoot");
        engine::DontDestroyOnLoad(root);
    }
    return root;
}

std::string TypeName(const std::type_info& type) {
    std::string registered = engine::ComponentRegistry::NameOf(type);
    if (!registered.empty()) return registered;
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name) return Unqualified(name.get());
#endif
    return type.name();
}

}  // namespace manager_detail
