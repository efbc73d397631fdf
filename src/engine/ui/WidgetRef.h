// A component's link to another widget, stored in files as a child path.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Properties.h"

namespace engine {

// The object at path below from ("a/b"); each leading "../" steps up to a parent first.
GameObject* FindRelative(const GameObject* from, std::string_view path);
// The path FindRelative would take from from to to; empty when to is neither below from nor
// below one of its ancestors.
std::string PathBetween(const GameObject* from, const GameObject* to);

// A scroll view's content, a button's target image: scene files can only name them, by a path
// from the component's own object, and a copy of the object must point into the copy. The
// link resolves the path on first use and writes the path of whatever it points at when the
// object is copied; code may also set it directly.
template <typename T>
class WidgetRef {
public:
    T* Get(const Component* owner) const {
        if (!resolved_) {
            resolved_ = true;
            GameObject* g =
                owner && !path_.empty() ? FindRelative(owner->gameObject(), path_) : nullptr;
            ref_.Reset(g ? g->template GetComponent<T>() : nullptr);
        }
        return ref_.Get();
    }
    void Set(T* target) {
        ref_.Reset(target);
        resolved_ = true;
        path_.clear();
    }
    void Visit(PropertyVisitor& v, const char* name, const Component* owner) {
        if (T* t = resolved_ ? ref_.Get() : nullptr; t && owner)
            path_ = PathBetween(owner->gameObject(), t->gameObject());
        const std::string before = path_;
        v(name, path_);
        if (path_ != before) resolved_ = false;
    }

private:
    std::string path_;
    mutable Ref<T> ref_;
    mutable bool resolved_ = true;
};

}  // namespace engine
