// The base of everything that lives in a scene, and the weak handle that points at it.
// A handle reads as empty once its object is destroyed, so cached objects never dangle.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    // False from the moment Destroy was called, true until then.
    bool IsAlive() const { return !destroyRequested_; }

    const std::shared_ptr<int>& Token() const { return token_; }

protected:
    friend class World;
    bool destroyRequested_ = false;

private:
    uint64_t id_;
    std::shared_ptr<int> token_;
};

// Weak handle to an object; empty after the object is destroyed (or Destroy was called on it).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <typename U>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), token_(o.token_) {}

    void Reset(T* p = nullptr) {
        ptr_ = p;
        token_ =
            p ? std::weak_ptr<int>(static_cast<const Object*>(p)->Token()) : std::weak_ptr<int>();
    }
    T* Get() const {
        if (!ptr_ || token_.expired()) return nullptr;
        return static_cast<const Object*>(ptr_)->IsAlive() ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace engine
