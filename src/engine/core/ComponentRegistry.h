// Component types by name, so that scene and template files can name the components they hold.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, std::type_index type, Factory f);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::string NameOf(std::type_index type);
};

}  // namespace engine

// Registers a component type under its class name; put it in the class's source file.
#define TILERISE_COMPONENT(Type)                                                                   \
    [[maybe_unused]] static const bool Type##_registered_ = ::engine::ComponentRegistry::Register( \
        #Type, typeid(Type), [] { return std::make_unique<Type>(); })
