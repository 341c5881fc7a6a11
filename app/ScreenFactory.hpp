#pragma once
// How every screen is made. `create<T>()` allocates the layer without throwing, zero-filled
// before construction (so a member a screen forgot to initialise reads 0 or nullptr), runs its
// init(), and hands it to the autorelease pool; `scene<T>()` puts a new one alone in a new scene.
// A screen whose initialisation fails is destroyed and yields nullptr; so does a failed
// allocation. A scene factory whose layer cannot be made returns nullptr, and the director
// ignores a null scene, so the game stays on the screen it shows. While a banner is showing, a new
// scene is made already squeezed clear of it, before its first frame and its fade.

#include "engine/scene/Scene.hpp"

#include <cstring>
#include <new>

class ScreenFactory {
public:
    /// A new T, zero-filled and constructed, not yet initialised, owning its one reference;
    /// nullptr when memory runs out.
    template <class T> static T* constructZeroed() {
        void* memory = ::operator new(sizeof(T), std::nothrow);
        if (memory == nullptr) {
            return nullptr;
        }
        std::memset(memory, 0, sizeof(T));
        // Value-initialisation: a class without a user-provided constructor is zero-initialised
        // once more by the language itself, so the zeros survive optimisers that treat the bytes
        // before construction as dead.
        return ::new (memory) T();
    }

    /// The create-and-initialise factory: an autoreleased, initialised T or nullptr.
    template <class T> static T* create() {
        T* layer = constructZeroed<T>();
        if (layer == nullptr) {
            return nullptr;
        }
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    /// The scene factory: a new scene holding one new T (no z-order, no tag).
    template <class T> static engine::Scene* scene() {
        engine::Scene* scene = engine::Scene::create();
        if (scene == nullptr) {
            return nullptr;
        }
        T* layer = T::create();
        if (layer == nullptr) {
            return nullptr;
        }
        scene->addChild(layer);
        fitUnderBanner(scene);
        return scene;
    }

private:
    static void fitUnderBanner(engine::Scene* scene);
};
