/*
 * Keeps component factories by name and the reverse map from C++ type to name, in one process-wide
 * table filled by Register.
 */
#include "engine/core/ComponentRegistry.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

namespace {
struct Registry {
    std::unordered_map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};
// Built on first call, so registrations made by static initialisers in other source files find it
// ready whatever their order.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& name, std::type_index type, Factory f) {
    R().byName[name] = std::move(f);
    // Emplace keeps a type's first name, whereas a repeated name replaces its factory.
    R().names.emplace(type, name);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = R().byName.find(name);
    if (it == R().byName.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return R().byName.count(name) != 0; }

std::string ComponentRegistry::NameOf(std::type_index type) {
    auto it = R().names.find(type);
    return it == R().names.end() ? std::string() : it->second;
}

}  // namespace engine
