#pragma once
// Ref<T>: a reference to a scene object, a component or a transform that reads as null once
// its target is destroyed. Scene fields that point at other objects are Refs.

#include <cstddef>
#include <memory>
#include <new>

#include "engine/core/BlockPool.h"

namespace dw {

/// Base of everything a Ref can point at (scene objects and components): a lazily made token
/// that dies with its owner. These are made and destroyed all through play (every blow, spark and
/// pop-up), so they and their tokens live in the block pool.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    [[nodiscard]] std::weak_ptr<const char> lifeToken() const {
        if (!token_ && !expired_)
            token_ = std::allocate_shared<const char>(PoolAllocator<char>{}, '\0');
        return token_;
    }

    // A component is deleted through its virtual destructor, which hands on its own size.
    static void* operator new(std::size_t size) { return BlockPool::shared().allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        BlockPool::shared().deallocate(p, size);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    // The global delete without the size: clang offers the sized forms only when asked to.
    static void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(p, alignment);
    }

protected:
    /// Every Ref to this owner reads null from now on.
    void expireLifetime() {
        token_.reset();
        expired_ = true;
    }

private:
    mutable std::shared_ptr<const char> token_;
    bool expired_ = false;
};

class Transform;
const Lifetime& lifetimeOf(const Transform& t);
inline const Lifetime& lifetimeOf(const Lifetime& l) {
    return l;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptrUnchecked()), token_(other.token()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? lifetimeOf(*target).lifeToken() : std::weak_ptr<const char>{};
    }

    [[nodiscard]] T* get() const noexcept { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    bool operator==(const Ref& o) const noexcept { return get() == o.get(); }
    bool operator==(const T* p) const noexcept { return get() == p; }

    [[nodiscard]] T* ptrUnchecked() const noexcept { return ptr_; }
    [[nodiscard]] const std::weak_ptr<const char>& token() const noexcept { return token_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace dw
