// Single-instance access for a manager type T (which derives from ManagerTemplate<T>).
// Instance finds the manager, or creates it under the persistent "Manager" root, and makes
// sure its Init has run; so no manager is ever destroyed by a scene change.
#pragma once

#include <string>
#include <typeinfo>

#include "app/ManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace manager_detail {
// The object holding every manager; created (and kept across loads) on first need.
engine::GameObject* ManagerRoot();
// The class name used for a manager's object ("SoundManager").
std::string TypeName(const std::type_info& type);
}  // namespace manager_detail

template <typename T>
class ManagerTemplate : public ManagerBase {
public:
    static inline engine::Ref<T> sInstance;

    static T* Instance() {
        if (T* live = sInstance.Get()) return live;
        sInstance = engine::GameObject::FindObjectOfType<T>();
        if (!sInstance) {
            engine::GameObject* obj =
                engine::GameObject::Create(manager_detail::TypeName(typeid(T)));
            sInstance = obj->AddComponent<T>();
        }
        T* inst = sInstance.Get();
        engine::GameObject* root = manager_detail::ManagerRoot();
        if (inst->gameObject()->parent() != root)
            inst->transform()->SetParent(root->transform(), false);
        if (!inst->bInit) inst->Init();
        return inst;
    }
};
