/*
 * Keeps objects alive by a count and deletes them when a release brings it to zero. autorelease()
 * puts such a release off until the pool is next drained, so a caller has until then to retain the
 * object.
 */
#include "engine/scene/Ref.hpp"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::int64_t> gLiveObjects{0};
}

Ref::Ref() {
    ++gLiveObjects;
}

Ref::~Ref() {
    --gLiveObjects;
}

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

std::int64_t Ref::liveObjects() {
    return gLiveObjects.load();
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

// Takes no reference of its own: an object added twice is released twice.
void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others; those wait a frame.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) {
        object->release();
    }
}

} // namespace engine
