#include "platform/template/TemplateHost.hpp"

#include "engine/null/HeadlessPlatform.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/GameDump.hpp"
#include "platform/host/GameStart.hpp"
#include "platform/host/ParentalGatePlatform.hpp"
#include "platform/template/TemplateGameHost.hpp"

TemplateHost::TemplateHost(Options options) : options_(std::move(options)), core_(*this) {}

TemplateHost::~TemplateHost() {
    // FILL IN: the engine goes first, then the host's own output and libraries.
    core_.stop();
}

bool TemplateHost::start(std::string& error) {
    HostCore::Setup setup;
    setup.dataDir = options_.dataDir;
    setup.seed = options_.seed;
    // FILL IN: the platform (files, the writable folder, outside addresses), the sound device, the
    // picture codec, and the output's picture with its byte order; without an output the frame is
    // drawn only for shots, at density 1.
    setup.platform = std::make_unique<engine::HeadlessPlatform>(options_.assetDir, options_.dataDir);
    setup.wrapPlatform = gateOutsideAddresses;
    setup.pictures = std::make_unique<engine::PngTiffCodec>();
    setup.drawOnDemand = true;
    setup.outputName = "template output";
    if (!core_.startEngine(std::move(setup), error)) {
        return false;
    }
    engine::log("lumirelle template host: assets %s, data %s", options_.assetDir.c_str(),
                options_.dataDir.c_str());
    core_.setShutdown(GameStart::stop);
    return core_.startGame(
        [](runner::StateDump& dump) {
            GameDump::addSections(dump);
            GameHostOptions host;
            // FILL IN: what the exit dialog's QUIT does on this host.
            host.requestQuit = [] { engine::log("host: quit asked"); };
            return GameStart::start([host] { return std::make_unique<TemplateGameHost>(host); });
        },
        error);
}

void TemplateHost::turn(double seconds) {
    // FILL IN: pump the output's events here.
    StepClock& clock = core_.clock();
    clock.addTime(seconds);
    feedCommands();
    while (clock.stepDue()) {
        core_.step();
        clock.stepTaken();
        feedCommands();
    }
    clock.endTurn();
    // FILL IN: core_.followOutput(picture, now), then present core_.renderer()'s frame.
}

void TemplateHost::feedCommands() {
    while (!lines_.empty() && !core_.player().busy()) {
        const std::string line = std::move(lines_.front());
        lines_.pop_front();
        core_.handleLine(line);
    }
}

void TemplateHost::command(const std::string& line) {
    lines_.push_back(line);
}

void TemplateHost::answer(const std::string& text) {
    answers_.push_back(text);
}

void TemplateHost::fail(const std::string& problem) {
    answers_.push_back("error: " + problem);
}

void TemplateHost::giveDump(const std::string& json) {
    answers_.push_back(json);
}

void TemplateHost::quit() {
    answers_.push_back("ok");
    quitAsked_ = true;
}
