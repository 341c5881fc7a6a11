#include "engine/scene/Director.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/View.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

Director* gDirector = nullptr;

void collectRunning(Node* node, std::vector<RefPtr<Node>>& out) {
    if (!node->isRunning()) {
        return;
    }
    out.emplace_back(node);
    for (const auto& child : node->getChildren()) {
        collectRunning(child.get(), out);
    }
}

void requireService(bool given, const char* service) {
    if (!given) {
        std::fprintf(stderr,
                     "Director: no %s given: a host hands the engine every backend it uses (headless "
                     "runs and tests: the null backends in engine/null/)\n",
                     service);
        std::abort();
    }
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

Director* Director::getInstance() {
    if (gDirector == nullptr) {
        // A plain assert would vanish from release builds and leave a null director to crash on
        // somewhere far from the cause; starting one here would hide which services were meant.
        std::fputs("Director::getInstance() called before the engine was started: start it with "
                   "Director::start(services) (tests: engine::HeadlessDriver), or use peekInstance() "
                   "where no engine may be running\n",
                   stderr);
        std::abort();
    }
    return gDirector;
}

Director* Director::peekInstance() {
    return gDirector;
}

Director* Director::start(EngineServices services) {
    // The engine has no backends of its own: a host that forgets one would otherwise get a
    // director that silently draws, plays or stores nothing.
    requireService(services.platform != nullptr, "platform");
    requireService(services.renderer != nullptr, "renderer");
    requireService(services.audio != nullptr, "audio");
    requireService(services.pictures != nullptr, "pictures");
    destroyInstance();
    auto* director = new Director();
    gDirector = director;
    director->platform_ = std::move(services.platform);
    // What a run that was killed while writing left in the data folder goes before anything reads it.
    AtomicFile::removeStaleTemporariesIn(director->platform_->writableDirectory());
    director->renderer_ = std::move(services.renderer);
    director->pictures_ = std::move(services.pictures);
    director->textureCache_ =
        std::make_unique<TextureCache>(director->platform_.get(), director->pictures_.get());
    director->textureCache_->setPixelFormat(director->renderer_->textureFormat());
    director->audio_ = std::make_unique<AudioEngine>(std::move(services.audio), director->platform_.get());
    director->settings_ = std::make_unique<SettingsStore>(
        services.settingsInMemoryOnly
            ? std::string()
            : joinPath(director->platform_->writableDirectory(), services.settingsFileName));
    director->random_.reseed(services.randomSeed);
    return director;
}

void Director::destroyInstance() {
    Director* director = gDirector;
    if (director == nullptr) {
        return;
    }
    director->finishCaptures();
    for (RefPtr<Scene>* scene : {&director->outgoing_, &director->running_, &director->pending_}) {
        if (*scene) {
            if ((*scene)->isRunning()) {
                (*scene)->onExit();
            }
            (*scene)->cleanup();
            scene->reset();
        }
    }
    director->transition_.reset();
    director->tickList_.clear();
    director->dispatcher_.removeAllEventListeners();
    AutoreleasePool::instance().drain();
    director->textureCache_->removeAllTextures();
    gDirector = nullptr;
    delete director;
}

Director::~Director() = default;

void Director::setOpenGLView(View* view) {
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size{};
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    requireService(renderer != nullptr, "renderer");
    renderer_ = std::move(renderer);
    textureCache_->setPixelFormat(renderer_->textureFormat());
}

bool Director::openURL(const std::string& url) {
    return platform_->openUrl(url);
}

// --- scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    pending_ = scene;
    pendingFade_.reset();
}

void Director::replaceSceneWithFade(Scene* scene, double seconds, Color3B color) {
    if (scene == nullptr) {
        return;
    }
    if (!running_ || seconds <= 0.0) {
        replaceScene(scene);
        return;
    }
    pending_ = scene;
    pendingFade_ = seconds;
    pendingFadeColor_ = color;
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

void Director::applyPendingScene() {
    if (!pending_) {
        return;
    }
    // One fade at a time: a new replacement ends the fade in progress.
    if (transition_) {
        finishTransition();
    }
    RefPtr<Scene> next = std::move(pending_);
    pending_.reset();
    RefPtr<Scene> old = std::move(running_);
    running_ = next;
    if (pendingFade_ && old) {
        transition_ = TransitionState{*pendingFade_, 0.0};
        fadeColor_ = pendingFadeColor_;
        outgoing_ = old;
        dispatcher_.setEnabled(false);
        next->onEnter();
    } else if (old) {
        old->onExit();
        old->cleanup();
        sceneWentAway_ = true;
        next->onEnter();
    } else {
        next->onEnter();
    }
    pendingFade_.reset();
}

void Director::finishTransition() {
    if (outgoing_) {
        RefPtr<Scene> old = std::move(outgoing_);
        outgoing_.reset();
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanup();
        sceneWentAway_ = true;
    }
    transition_.reset();
    dispatcher_.setEnabled(true);
}

// --- frame loop ------------------------------------------------------------------------------

void Director::deliverInput() {
    std::vector<InputEvent> events = input_.take();
    std::size_t i = 0;
    while (i < events.size()) {
        const InputEvent& first = events[i];
        if (first.kind == InputEvent::Kind::Key) {
            dispatcher_.dispatchKey(first.key, first.pressed);
            ++i;
            continue;
        }
        // Fingers of one phase reported together go out as one list.
        const TouchPhase phase = first.phase;
        std::vector<Touch*> batch;
        std::vector<int> ended;
        for (; i < events.size() && events[i].kind == InputEvent::Kind::Touch && events[i].phase == phase;
             ++i) {
            const InputEvent& e = events[i];
            Touch* touch = nullptr;
            if (phase == TouchPhase::Began) {
                touches_[e.touchId] = Touch(e.touchId, e.viewPoint);
                touch = &touches_[e.touchId];
            } else {
                const auto it = touches_.find(e.touchId);
                if (it == touches_.end()) {
                    continue; // a finger we never saw go down
                }
                it->second.moveTo(e.viewPoint);
                touch = &it->second;
                if (phase != TouchPhase::Moved) {
                    ended.push_back(e.touchId);
                }
            }
            if (std::find(batch.begin(), batch.end(), touch) == batch.end()) {
                batch.push_back(touch);
            }
        }
        dispatcher_.dispatchTouches(phase, batch);
        for (int id : ended) {
            touches_.erase(id);
        }
    }
}

void Director::updateScenes(double dt) {
    tickList_.clear();
    if (outgoing_) {
        collectRunning(outgoing_.get(), tickList_);
    }
    if (running_) {
        collectRunning(running_.get(), tickList_);
    }
    // Every node's actions first, then its callbacks and per-frame update: a callback that starts
    // an action sees it move from the next frame on, whatever the order of the nodes.
    for (const auto& node : tickList_) {
        if (node->isRunning()) {
            node->stepActions(dt);
        }
    }
    for (const auto& node : tickList_) {
        if (node->isRunning()) {
            node->stepTimers(dt);
            if (node->isRunning() && node->isUpdateScheduled()) {
                node->update(static_cast<float>(dt));
            }
        }
    }
    tickList_.clear();
    if (transition_) {
        transition_->elapsed += dt;
        if (transition_->elapsed >= transition_->duration - kTimeTolerance) {
            finishTransition();
        }
    }
}

void Director::mainLoop(double dt) {
    if (capturesFinishNextFrame_) {
        finishCaptures();
    }
    mainThreadQueue_.drain();
    if (!animating_) {
        // A stopped loop (the app is in the background) hears nothing and draws nothing.
        input_.take();
        return;
    }
    deliverInput();
    updateScenes(dt);
    applyPendingScene();
    drawInto(frame_);
    renderer_->render(frame_);
    runCaptures();
    AutoreleasePool::instance().drain();
    if (sceneWentAway_) {
        // The pictures of a screen that is gone stay only in the room the busiest screen so far
        // needed anyway, so coming back to it does not decode them again while the most memory
        // the pictures take stays what it was; those the new screen shares are held by its nodes.
        sceneWentAway_ = false;
        textureCache_->keepUnusedWithinBusiest();
    }
    ++frames_;
    totalTime_ += dt;
}

void Director::drawInto(FrameDrawList& list) {
    list.designSize = getWinSize();
    drawContext_.clear();
    Scene* shown = running_.get();
    float overlay = 0.0f;
    if (transition_ && transition_->duration > 0.0) {
        const double half = transition_->duration / 2.0;
        if (transition_->elapsed < half && outgoing_) {
            shown = outgoing_.get();
            overlay = static_cast<float>(transition_->elapsed / half);
        } else {
            overlay = static_cast<float>(1.0 - (transition_->elapsed - half) / half);
        }
        overlay = std::clamp(overlay, 0.0f, 1.0f);
    }
    if (shown != nullptr) {
        shown->visit(drawContext_, AffineTransform::identity());
    }
    drawContext_.finish();
    drawContext_.takeQuads(list.quads);
    if (overlay > 0.0f) {
        DrawQuad veil;
        veil.size = list.designSize;
        veil.color = {fadeColor_.r / 255.0f, fadeColor_.g / 255.0f, fadeColor_.b / 255.0f, overlay};
        veil.globalZOrder = 1e30f;
        list.quads.push_back(veil);
    }
}

FrameDrawList Director::buildDrawList() {
    FrameDrawList list;
    drawInto(list);
    return list;
}

// --- captures --------------------------------------------------------------------------------

void Director::captureScreen(CaptureCallback callback, const std::string& fileName) {
    captureRequests_.push_back({std::move(callback), fileName});
}

void Director::runCaptures() {
    // Reap finished workers.
    std::erase_if(captureWorkers_, [](CaptureWorker& w) {
        if (w.done->load()) {
            w.thread.join();
            return true;
        }
        return false;
    });
    if (captureRequests_.empty()) {
        return;
    }
    std::vector<CaptureRequest> requests;
    requests.swap(captureRequests_);
    for (auto& request : requests) {
        const std::string path = joinPath(platform_->writableDirectory(), request.fileName);
        Image image;
        if (!renderer_->readPixels(image)) {
            log("engine: screen capture failed: the renderer keeps no pixels");
            mainThreadQueue_.post([cb = std::move(request.callback), path] {
                if (cb) {
                    cb(false, path);
                }
            });
            continue;
        }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A browser build without threads cannot start a worker: the picture is written here, on
        // the main loop between two frames, and its completion still comes through the queue.
        {
            std::string error;
            const bool ok = writePng(*pictures_, image, path, error);
            if (!ok) {
                log("engine: screen capture could not be written to %s: %s", path.c_str(), error.c_str());
            }
            mainThreadQueue_.post([cb = std::move(request.callback), ok, path] {
                if (cb) {
                    cb(ok, path);
                }
            });
            continue;
        }
#endif
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The completion is moved, never copied, off the main thread: what it holds (a screen's
        // reference, say) is only ever touched on the main thread.
        std::thread worker(
            [this, image = std::move(image), path, cb = std::move(request.callback), done]() mutable {
                // Whole at its name or absent: a picture cut short by a full disk or a crash is
                // never reported taken, and so never handed on to be shared.
                // The director's own codec: the worker never looks up the running director.
                std::string error;
                const bool ok = writePng(*pictures_, image, path, error);
                if (!ok) {
                    log("engine: screen capture could not be written to %s: %s", path.c_str(), error.c_str());
                }
                mainThreadQueue_.post([cb = std::move(cb), ok, path] {
                    if (cb) {
                        cb(ok, path);
                    }
                });
                done->store(true);
            });
        captureWorkers_.push_back({std::move(worker), done});
    }
}

void Director::finishCaptures() {
    for (auto& worker : captureWorkers_) {
        worker.thread.join();
    }
    captureWorkers_.clear();
}

} // namespace engine
