#include "platform/host/HostCore.hpp"

#include "app/DesignSize.hpp"
#include "engine/backends/AudioBackend.hpp"
#include "engine/backends/PictureCodec.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/null/SilentAudioBackend.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/scene/View.hpp"
#include "engine/services/Application.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/MasterVolume.hpp"
#include "platform/script/ScriptDispatch.hpp"

#include <filesystem>

namespace {

/// Makes `folder` and its parents; false with the system's reason when it is not a folder after.
bool makeDataFolder(const std::string& folder, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored)) {
        return true;
    }
    // A regular file where the folder should be reports no error of its own.
    reason = error ? error.message() : std::string("Not a directory");
    return false;
}

} // namespace

HostCore::HostCore(Replies& replies)
    : replies_(replies), player_(kDesignSize.height), density_(kDesignSize) {}

HostCore::~HostCore() {
    stop();
}

bool HostCore::startEngine(Setup setup, std::string& error) {
    // A data folder that cannot be made must not keep a child from playing: the game runs with
    // its settings in memory, and a share then fails as a capture that could not be written.
    std::string why;
    if (!makeDataFolder(setup.dataDir, why)) {
        dataFolderProblem_ =
            engine::formatString("cannot make the data folder %s: %s; settings will not be kept this time",
                                 setup.dataDir.c_str(), why.c_str());
    }
    picture_ = setup.picture;
    fixedDensity_ = setup.density;
    redrawForOutput_ = setup.redrawForOutput;
    outputName_ = setup.outputName;
    const bool hasOutput = setup.picture.size.height > 0.0f;
    // An output's frame is drawn at its own pixels (so presenting is a copy, not a stretch) up to
    // the sharpest pictures' density; without one, at the density asked for.
    const float pixelsPerPoint =
        hasOutput ? density_.pixelsPerPointFor(setup.picture) : (setup.density > 0.0f ? setup.density : 1.0f);
    std::unique_ptr<engine::compositor::CompositorRenderer> renderer =
        engine::compositor::CompositorRenderer::create(kDesignSize, pixelsPerPoint);
    if (!renderer) {
        error = "cannot make the drawing surface for a " + outputName_ + " of that size";
        return false;
    }
    renderer_ = renderer.get();
    renderer_->setByteOrder(setup.byteOrder);
    renderer_->setDrawOnDemand(setup.drawOnDemand);
    density_.start(setup.picture);

    engine::EngineServices services;
    services.platform = std::move(setup.platform);
    if (setup.wrapPlatform) {
        services.platform = setup.wrapPlatform(std::move(services.platform));
    }
    services.renderer = std::move(renderer);
    // The grown-up's volume stands in front of whatever device plays.
    services.audio = std::make_unique<MasterVolume>(
        setup.audio ? std::move(setup.audio) : std::make_unique<engine::SilentAudioBackend>());
    services.pictures = std::move(setup.pictures);
    services.randomSeed = setup.seed;
    services.settingsInMemoryOnly = !dataFolderProblem_.empty();
    engine::Director* director = engine::Director::start(std::move(services));
    engineStarted_ = true;
    // Before the game reads its first picture, so each is read once, at the density it is drawn at.
    director->getTextureCache().setDensity(setup.density > 0.0f ? setup.density : pixelsPerPoint);
    director->setCapturesFinishNextFrame(setup.capturesFinishNextFrame);
    return true;
}

bool HostCore::startGame(const AppFactory& makeApp, std::string& error) {
    app_ = makeApp ? makeApp(dump_) : nullptr;
    if (!app_) {
        error = "the game did not start";
        return false;
    }
    app_->initGLContextAttrs();
    if (!app_->applicationDidFinishLaunching()) {
        error = "the game did not finish launching";
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::View::create("lumirelle", kDesignSize));
    }
    // An output's view frame is the picture inside its bars; the output keeps it up to date.
    director->getOpenGLView()->setFrameSize(picture_.size.height > 0.0f ? picture_.size : kDesignSize);
    return true;
}

void HostCore::stop() {
    // The application and the scenes go before the backends they draw and sound through.
    app_.reset();
    if (shutdown_) {
        std::function<void()> shutdown = std::move(shutdown_);
        shutdown_ = nullptr;
        shutdown();
    }
    if (engineStarted_) {
        engineStarted_ = false;
        renderer_ = nullptr;
        engine::Director::destroyInstance();
    }
}

void HostCore::step() {
    engine::Director* director = engine::Director::getInstance();
    player_.beforeFrame(director->getInputQueue());
    director->mainLoop(engine::kStepSeconds);
    if (player_.afterFrame()) {
        replies_.answer("ok");
    }
}

void HostCore::handleLine(const std::string& line) {
    runner::ScriptDispatch(*this, player_, dump_, *renderer_).handleLine(line);
}

bool HostCore::followOutput(engine::Rect picture, double nowMilliseconds) {
    const OutputDensity::Change change = density_.follow(picture, nowMilliseconds);
    if (change.resized) {
        // The frame follows at once, drawn from the pictures there are; a new size now and then
        // changes nothing but that.
        renderer_->setPixelsPerPoint(change.pixelsPerPoint);
        return redrawForOutput_ && redraw();
    }
    bool drawn = false;
    if (change.settled) {
        if (fixedDensity_ <= 0.0f) {
            engine::Director::getInstance()->getTextureCache().setDensity(change.pixelsPerPoint);
            drawn = redrawForOutput_ && redraw();
        }
        const float own = picture.size.height / kDesignSize.height;
        if (own > change.pixelsPerPoint) {
            engine::log("%s: drawing at %.4g pixels a point, presented scaled to its %.4g",
                        outputName_.c_str(), static_cast<double>(change.pixelsPerPoint),
                        static_cast<double>(own));
        } else {
            engine::log("%s: drawing at %.4g pixels a point", outputName_.c_str(),
                        static_cast<double>(change.pixelsPerPoint));
        }
    }
    return drawn;
}

bool HostCore::redraw() {
    // The state as it is, drawn again: a script may be holding the clock, and the output must not
    // show the last frame stretched to its new size, or drawn from pictures that are gone, meanwhile.
    if (renderer_ != nullptr && renderer_->hasFrame()) {
        renderer_->render(engine::Director::getInstance()->buildDrawList());
        return true;
    }
    return false;
}

void HostCore::enterBackground() {
    engine::log("lifecycle: entered background");
    app_->applicationDidEnterBackground();
}

void HostCore::enterForeground() {
    engine::log("lifecycle: will enter foreground");
    app_->applicationWillEnterForeground();
}

void HostCore::followLifecycle(bool enteredBackground, bool willEnterForeground) {
    if (enteredBackground) {
        enterBackground();
    }
    if (willEnterForeground) {
        enterForeground();
    }
}
