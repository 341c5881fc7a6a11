/*
 * Stands between the running game and the overlays, settings and plugins around it. Each clock
 * frame goes to countPlay, which adds up play time and puts the break card up when it has run out;
 * a hold on the corner goes to openCorner, where the gate's outcome leads to the break card's
 * choices or to the grown-ups' corner. New settings pass through changeSettings, which stores them
 * first and then applies volume and language from what was stored. attach makes the host and its
 * plugins known to the game, and detach takes them back.
 */
#include "platform/host/GameHost.hpp"

#include "bridge/plugins/AdPlugin.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/HostActivity.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/MasterVolume.hpp"
#include "platform/host/ParentalGatePlatform.hpp"
#include "platform/host/text/LocaleChoice.hpp"
#include "screens/Main_Screen.hpp"

#include <algorithm>

namespace {

// Not an owner: attach sets it and detach clears it, so it is null while a host is still being
// constructed.
GameHost* gCurrent = nullptr;

// "/data" and "/data/" both give "/data/name". An empty folder gives the bare name, not "/name",
// which would point at the root.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

HouseAdPlugin::Mode adMode(GameHostOptions::Ads ads) {
    return ads == GameHostOptions::Ads::House ? HouseAdPlugin::Mode::House : HouseAdPlugin::Mode::Off;
}

std::string dataFolder() {
    return engine::Director::getInstance()->getPlatform().writableDirectory();
}

bool isShipped(const std::string& language) {
    const std::vector<std::string> shipped = LocaleChoice::shipped();
    return std::find(shipped.begin(), shipped.end(), language) != shipped.end();
}

} // namespace

// startLanguage_ is read before applySettings can switch the text, so the language the text began
// in is still known when a choice in the corner is taken back.
GameHost::GameHost(const GameHostOptions& options)
    : ratingUrl_(options.storeUrl), languageAsked_(options.languageAsked),
      systemLanguage_(options.systemLanguage), startLanguage_(HostText::language()), stage_(clock_),
      gate_(stage_), ads_(stage_, clock_, adMode(options.ads)), rating_(stage_, options.storeUrl),
      analytics_(joinPath(dataFolder(), JsonLinesAnalytics::kFileName)),
      settings_(joinPath(dataFolder(), HostSettings::kFileName)), kept_(dataFolder(), analytics_.filePath()),
      corner_(*this), breakCard_(
                          stage_,
                          [this] {
                              // Another whole period from now.
                              played_ = 0.0;
                          },
                          [this] {
                              // Starts from the full current values because changeSettings stores
                              // the whole set; only the play time is turned off.
                              HostSettings::Values values = settings_.values();
                              values.playMinutes = 0;
                              changeSettings(values);
                          }),
      hold_(CornerHold::create([this] { openCorner(); })) {
    applySettings();
    // The watch on the corner is the first overlay: every dialog comes up over it and takes the
    // touches there first, so the hold opens nothing while a dialog is up.
    stage_.show(hold_.get());
    clock_.everyFrame([this] { countPlay(); });
}

void GameHost::applySettings() {
    const HostSettings::Values& values = settings_.values();
    // The setting is a percentage and the mixer's level a fraction: 50 becomes 0.5.
    MasterVolume::setLevel(static_cast<float>(values.volumePercent) / 100.0f);
    const std::string language = languageInUse();
    if (!language.empty() && language != HostText::language()) {
        HostText::use(language);
    }
    // countPlay returns early while the play time is off, so a part count left here would
    // otherwise stay frozen.
    if (values.playMinutes == 0) {
        played_ = 0.0;
    }
}

// The run's own request wins as it stands. The corner's stored choice counts only if this build
// ships it, so a settings file naming another language falls through to the system's.
std::string GameHost::languageInUse() const {
    if (!languageAsked_.empty()) {
        return languageAsked_;
    }
    const std::string& chosen = settings_.values().language;
    if (!chosen.empty() && isShipped(chosen)) {
        return chosen;
    }
    // Without a system's word (a host in a test), the system's is what the text began in.
    return !systemLanguage_.empty() ? systemLanguage_ : startLanguage_;
}

void GameHost::changeSettings(const HostSettings::Values& values) {
    // Copied before store, so the comparison below still sees the old play time. A change of
    // volume alone leaves the count running.
    const HostSettings::Values before = settings_.values();
    settings_.store(values);
    if (values.playMinutes != before.playMinutes) {
        // A new play time counts from now.
        played_ = 0.0;
    }
    applySettings();
}

// Adds one fixed step a call, so play is measured in game steps, not by the wall clock.
void GameHost::countPlay() {
    const int minutes = settings_.values().playMinutes;
    // Only play counts: not a rest, not a grown-up in the corner or at the gate, and not while the
    // game is in the background (its frame loop stopped).
    const engine::Director* director = engine::Director::peekInstance();
    if (minutes == 0 || director == nullptr || !director->isAnimating() || breakCard_.isShowing() ||
        corner_.isShowing() || gate_.isShowing()) {
        return;
    }
    played_ += engine::kStepSeconds;
    // With 20 minutes the limit is 1200 seconds. The tolerance lets a sum of many small steps that
    // ends a hair below the limit count as reached.
    if (played_ >= static_cast<double>(minutes) * 60.0 - engine::kTimeTolerance) {
        played_ = 0.0;
        breakCard_.show();
        // The corner's watch goes above the card: the grown-up's hold is the way back.
        stage_.dismiss(hold_.get());
        stage_.show(hold_.get());
    }
}

// True means the gate has taken the question, not that it was passed: the corner opens later, from
// the callback, if at all.
bool GameHost::openCorner(GrownUpsCorner::Page page) {
    if (corner_.isShowing()) {
        return false;
    }
    return gate_.ask("the grown-ups' corner", [this, page](ParentalGate::Outcome outcome) {
        if (outcome != ParentalGate::Outcome::Passed) {
            return;
        }
        // A rest takes precedence: the page asked for is dropped and the card shows its choices.
        if (breakCard_.isShowing()) {
            breakCard_.offerChoices(settings_.values().playMinutes);
            return;
        }
        corner_.open(page);
    });
}

void GameHost::leaveGame(std::function<void()> leave) {
    // Calling an empty std::function would throw.
    if (!leave) {
        return;
    }
    if (!staysInGame()) {
        leave();
        return;
    }
    engine::log("host: staying in the game until a grown-up agrees to leave");
    // The callback takes `leave` over because the answer comes after this call has returned. With
    // an outcome other than Passed the game simply goes on.
    gate_.ask("leaving the game", [leave = std::move(leave)](ParentalGate::Outcome outcome) {
        if (outcome == ParentalGate::Outcome::Passed) {
            leave();
        }
    });
}

// Empty before attach and after detach, when there is no activity to ask.
std::string GameHost::sharedPicturesPlace() const {
    return activity_ != nullptr ? activity_->sharedPicturesPlace() : std::string();
}

std::string GameHost::moreAppsUrl() {
    return Main_Screen::moreAppsUrl();
}

void GameHost::openOutside(const std::string& url) {
    engine::Director* director = engine::Director::peekInstance();
    if (director == nullptr || !ParentalGatePlatform::isOpenableAddress(url)) {
        return;
    }
    // The platform may be the gate's wrapper. The grown-up has passed already, so the address goes
    // to the platform inside it and the question is not put a second time.
    auto* gated = dynamic_cast<ParentalGatePlatform*>(&director->getPlatform());
    engine::log("host: corner: opening %s", url.c_str());
    if (gated != nullptr) {
        gated->inner().openUrl(url);
    } else {
        director->getPlatform().openUrl(url);
    }
}

// detach does nothing more if the derived host has called it. The watch leaves the stage here,
// while the members its callback reaches through `this` still exist.
GameHost::~GameHost() {
    detach();
    stage_.dismiss(hold_.get());
}

GameHost* GameHost::current() {
    return gCurrent;
}

int GameHost::sharesRunning() const {
    return activity_ != nullptr ? activity_->sharesRunning() : 0;
}

// Only pointers are handed out, so the activity and this host must live until detach. gCurrent
// comes last: current() gives the host once its plugins and methods are in place.
void GameHost::attach(HostActivity& activity) {
    activity_ = &activity;
    AdPlugin::install(&ads_);
    RatingPromptPlugin::install(&rating_);
    AnalyticsPlugin::install(&analytics_);
    activity.registerMethods(engine::Director::getInstance()->getHostMethods());
    gCurrent = this;
}

void GameHost::detach() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    // A second call, or one on a host never attached, ends here.
    if (activity_ == nullptr) {
        return;
    }
    // With the director already gone there is no method table left to clear.
    if (engine::Director* director = engine::Director::peekInstance()) {
        activity_->unregisterMethods(director->getHostMethods());
    }
    activity_ = nullptr;
    // Each plugin is taken away only while it is still the one installed: another host may have
    // put its own in since.
    if (AdPlugin::installed() == &ads_) {
        AdPlugin::install(nullptr);
    }
    if (RatingPromptPlugin::installed() == &rating_) {
        RatingPromptPlugin::install(nullptr);
    }
    if (AnalyticsPlugin::installed() == &analytics_) {
        AnalyticsPlugin::install(nullptr);
    }
}
