#pragma once
// Reference counting with an autorelease pool that the director drains once a frame.
//
// Ownership rules: a new object starts with one reference; `autorelease()` hands that reference
// to the pool, so an object nobody retains by the end of the frame is deleted. Containers
// (a node's children, a node's actions) retain what they hold through RefPtr. Screens keep plain,
// non-owning pointers to nodes the scene graph owns.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Gives one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    std::uint32_t getReferenceCount() const { return referenceCount_; }

    /// Objects alive right now (for leak checks).
    static std::int64_t liveObjects();

protected:
    Ref();

private:
    std::uint32_t referenceCount_ = 1;
};

/// The pool that autoreleased objects wait in until the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    /// Releases every object added since the last drain (objects added while draining wait for the next).
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// An owning, intrusive pointer: retains on copy, releases on destruction.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : ptr_(p) { // NOLINT: implicit on purpose, like a raw pointer
        if (ptr_) {
            ptr_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(ptr_, o.ptr_);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(ptr_, nullptr)) {
            p->release();
        }
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
    bool operator==(const T* o) const { return ptr_ == o; }

private:
    T* ptr_ = nullptr;
};

/// Allocates with `new (std::nothrow)`, runs `init(args...)`, and autoreleases it on success.
/// Returns nullptr when allocation or initialisation fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args);

} // namespace engine

#include <new>

namespace engine {
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return nullptr;
    }
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// Like createAutoreleased, with a named initialiser: `createAutoreleasedWith(&Sprite::initWithFile, file)`.
template <class T, class... Params, class... Args>
T* createAutoreleasedWith(bool (T::*initialiser)(Params...), Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return nullptr;
    }
    if (!(object->*initialiser)(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}
} // namespace engine
