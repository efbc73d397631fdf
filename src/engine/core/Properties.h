// One description of a component's stored fields, used both to read it from a scene or
// template file and to write it out when a live object is cloned.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PropertyVisitor {
public:
    virtual ~PropertyVisitor() = default;
    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vector2& v) = 0;
    virtual void Visit(const char* name, Vector3& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void Visit(const char* name, std::vector<std::string>& v) = 0;
    virtual void Visit(const char* name, std::vector<float>& v) = 0;
    virtual void Visit(const char* name, std::vector<int>& v) = 0;

    template <typename T>
    void operator()(const char* name, T& v) {
        Visit(name, v);
    }
    template <typename E>
    requires std::is_enum_v<E>
    void Visit(const char* name, E& v) {
        int i = static_cast<int>(v);
        Visit(name, i);
        v = static_cast<E>(i);
    }
};

}  // namespace engine
