/*
 * Shows the grown-ups' panel as a single overlay whose contents are made anew from the settings
 * and the current page. A button does its work and asks for a rebuild, which onFrame carries out
 * on the next frame; page_ and confirming_ decide what build then draws. Settings changes go
 * through the host, which stores and applies them, while music and sounds go straight to the game.
 * The same frame handler adds up the time without a touch and closes the panel when it is too
 * long.
 */
#include "platform/host/GrownUpsCorner.hpp"

#include "app/DesignSize.hpp"
#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/GameHost.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/TextSprite.hpp"
#include "platform/host/text/LocaleChoice.hpp"
#include "platform/host/text/MessageCatalogue.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#ifndef LUMI_VERSION
#define LUMI_VERSION "0.0.0"
#endif

namespace {

constexpr float kPanelWidth = HostWords::kCornerPanelWidth;
constexpr float kPanelHeight = 1000.0f;
// The panel is centred on 512, so its top edge lies at 512 + 500 = 1012.
constexpr float kPanelTop = 512.0f + kPanelHeight / 2.0f;
constexpr float kRowWidth = HostWords::kCornerRowWidth;
constexpr float kRowHeight = HostWords::kCornerRowHeight;
constexpr float kFirstRowY = 860.0f;
constexpr float kRowStep = 88.0f;
constexpr float kCrossDiameter = 92.0f;
constexpr unsigned kInk = 0x46285A;
constexpr unsigned kSoftInk = 0x7A5A8C;
// Calm colours a row; the erase buttons alone in a warmer one.
constexpr unsigned kRowColour = 0x7A4FD0;
constexpr unsigned kPageColour = 0x4F7AD0;
constexpr unsigned kEraseColour = 0xC0506A;
constexpr unsigned kBackColour = 0x3CB371;
// A path on a line of its own, smaller than the words: it is read once, not at arm's length.
constexpr TextSlot kPathSlot{620.0f, 70.0f, 24.0f, 14.0f};

// Row 0 stands at 860 and row 1 at 772. With both links out shown there are ten rows, and the last
// stands at 860 - 9 x 88 = 68.
float rowY(int row) {
    return kFirstRowY - kRowStep * static_cast<float>(row);
}

std::string fill(const HostMessage& message, const char* name, const std::string& value) {
    return MessageCatalogue::fill(HostText::say(message), {{name, value}});
}

// Steps round a fixed list. For the choices 0, 15, 30 a value of 15 gives 30 and 30 gives 0; a
// value that is not in the list, such as 20, starts again from the first.
template <std::size_t N> int nextOf(const int (&choices)[N], int value) {
    const auto* it = std::find(std::begin(choices), std::end(choices), value);
    if (it == std::end(choices) || std::next(it) == std::end(choices)) {
        return choices[0];
    }
    return *std::next(it);
}

} // namespace

GrownUpsCorner::GrownUpsCorner(GameHost& host) : host_(host) {}

// The overlay's handlers hold a bare `this`, so the overlay has to leave the stage before the
// corner is gone.
GrownUpsCorner::~GrownUpsCorner() {
    close();
}

void GrownUpsCorner::open(Page page) {
    // Already open: only the page changes. entryPage_ is kept, so Back still closes from the page
    // the corner first opened on.
    if (overlay_) {
        goTo(page);
        return;
    }
    OverlayLayer* overlay = OverlayLayer::create("grownUpsCorner", OverlayLayer::Input::Everything);
    if (overlay == nullptr) {
        return;
    }
    // Set before build, which reaches the layer through overlay_, as addLine does.
    overlay_ = overlay;
    page_ = page;
    entryPage_ = page;
    confirming_.clear();
    idleSeconds_ = 0.0;
    // Opened at About, for example, Back closes the corner from About and from Main, but steps
    // from Kept to Main.
    overlay->setBackHandler([this] {
        // Back steps out of a page the grown-up went to, and closes the one the corner opened on.
        if (page_ != Page::Main && page_ != entryPage_) {
            goTo(Page::Main);
        } else {
            engine::log("host: corner: closed (back)");
            close();
        }
    });
    overlay->setTouchHandler([this] { idleSeconds_ = 0.0; });
    overlay->setFrameHandler([this](float dt) { onFrame(dt); });
    build();
    engine::log("host: corner: open");
    host_.stage().show(overlay);
}

void GrownUpsCorner::close() {
    if (overlay_) {
        // The local reference keeps the layer alive while the stage lets go of it. overlay_ is
        // cleared first, so a call back into close from there finds nothing left to dismiss.
        const engine::RefPtr<OverlayLayer> overlay = overlay_;
        overlay_.reset();
        host_.stage().dismiss(overlay.get());
    }
    // A rebuild asked for by the last tap must not carry over to the next opening.
    dirty_ = false;
    confirming_.clear();
}

void GrownUpsCorner::goTo(Page page) {
    page_ = page;
    // Leaving the page drops an unanswered erase question, so it is not waiting there on the next
    // visit.
    confirming_.clear();
    rebuildSoon();
}

void GrownUpsCorner::rebuildSoon() {
    // Every button goes through here: a tap on one is a touch too (its menu keeps it from the
    // overlay's own listener).
    idleSeconds_ = 0.0;
    // Only noted here, because the caller is usually a button's own callback and build removes
    // that button along with everything else on the overlay.
    dirty_ = true;
}

void GrownUpsCorner::onFrame(float dt) {
    // build below uses overlay_ unchecked, so a frame without one stops here.
    if (!overlay_) {
        return;
    }
    // However many requests came since the last frame, they make one build.
    if (dirty_) {
        dirty_ = false;
        build();
    }
    idleSeconds_ += static_cast<double>(dt);
    // The idle time is a sum of frame times; the tolerance keeps rounding from putting the close
    // off by a frame.
    if (idleSeconds_ >= kIdleSeconds - engine::kTimeTolerance) {
        engine::log("host: corner: closed after a minute without a touch");
        close();
    }
}

// Needs overlay_ set. Nothing is updated in place: the old children go and the page is made from
// scratch, so a change of language or value shows in every label.
void GrownUpsCorner::build() {
    OverlayLayer* overlay = overlay_.get();
    overlay->removeAllChildren();
    OverlayKit::addVeil(overlay);
    OverlayKit::addPanel(overlay, kPanelWidth, kPanelHeight, HostText::say(HostWords::kCornerTitle), "",
                         HostWords::kGateTitleInset);
    // The page builders only fill this list. One menu is made from it at the end, with the cross
    // that each page has.
    std::vector<engine::MenuItem*> items;
    switch (page_) {
    case Page::Main:
        buildMain(items);
        break;
    case Page::Kept:
        buildKept(items);
        break;
    case Page::About:
        buildAbout(items);
        break;
    }
    auto* cross = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCrossDiameter)),
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCrossDiameter)),
        [this](engine::Ref*) {
            engine::log("host: corner: closed");
            close();
        });
    cross->setName("cornerClose");
    // The cross sits 64 in from the panel's right and top edges, which puts it at a height of 948,
    // above the first row.
    cross->setPosition(384.0f + kPanelWidth / 2.0f - 64.0f, kPanelTop - 64.0f);
    items.push_back(cross);
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0.0f, 0.0f);
    overlay->addChild(menu);
    // Runs once the new children are all in place, with the order the overlay already has.
    overlay->setDrawOrder(overlay->getGlobalZOrder());
}

void GrownUpsCorner::buildMain(std::vector<engine::MenuItem*>& items) {
    // Used for the labels only. The callbacks read the settings again when tapped, so they start
    // from what is stored then and not from what was drawn.
    const HostSettings::Values& values = host_.settings().values();
    int row = 0;
    const auto add = [&](const char* name, const std::string& label, unsigned colour,
                         std::function<void()> act) {
        // The wrapper asks for a rebuild after each action, so the actions need not. Where goTo
        // has asked already, the flag is merely set twice.
        auto* item = OverlayKit::button(name, OverlayPictures::Icon::None, label, colour, kRowWidth,
                                        kRowHeight, [this, act = std::move(act)] {
                                            act();
                                            rebuildSoon();
                                        });
        // Rows fill downwards in the order of the calls, so a row left out leaves no gap.
        item->setPosition(384.0f, rowY(row++));
        items.push_back(item);
    };
    // An empty language means as on this device. Otherwise the name comes from the catalogue in
    // use, not from the stored code.
    add("cornerLanguage",
        values.language.empty()
            ? HostText::say(HostWords::kLanguageSystem)
            : fill(HostWords::kLanguageChosen, "name", HostText::say(HostWords::kLanguageName)),
        kRowColour, [this] { stepLanguage(); });
    // Music and sounds are the game's own globals, not part of HostSettings, so they go through
    // GameApp. The log reads the flag again after the call.
    add("cornerMusic", HostText::say(isMusicOn ? HostWords::kMusicOn : HostWords::kMusicOff), kRowColour, [] {
        GameApp::setMusicStatus(isMusicOn ? 0.0f : 1.0f);
        engine::log("host: corner: music %s", isMusicOn ? "on" : "off");
    });
    add("cornerSounds", HostText::say(isSoundOn ? HostWords::kSoundsOn : HostWords::kSoundsOff), kRowColour,
        [] {
            GameApp::setSoundStatus(isSoundOn ? 0.0f : 1.0f);
            engine::log("host: corner: sounds %s", isSoundOn ? "on" : "off");
        });
    add("cornerVolume", fill(HostWords::kVolume, "percent", std::to_string(values.volumePercent)), kRowColour,
        [this] { stepVolume(); });
    add("cornerStay", HostText::say(values.stayInGame ? HostWords::kStayOn : HostWords::kStayOff), kRowColour,
        [this] {
            // changeSettings stores the whole set, so a change starts from a copy of all the
            // current values; a fresh Values would put the others back to their defaults.
            HostSettings::Values next = host_.settings().values();
            next.stayInGame = !next.stayInGame;
            host_.changeSettings(next);
            engine::log("host: corner: stay in the game %s", next.stayInGame ? "on" : "off");
        });
    // Zero is the off choice and has its own words; the other values take the counted message.
    add("cornerPlayTime",
        values.playMinutes == 0
            ? HostText::say(HostWords::kPlayTimeOff)
            : HostText::sayCount(HostWords::kPlayTime, static_cast<unsigned long>(values.playMinutes)),
        kRowColour, [this] { stepPlayTime(); });
    add("cornerKept", HostText::say(HostWords::kKeptButton), kPageColour, [this] { goTo(Page::Kept); });
    add("cornerAbout", HostText::say(HostWords::kAboutButton), kPageColour, [this] { goTo(Page::About); });
    // The links out only where the build has somewhere real to go.
    if (const std::string apps = GameHost::moreAppsUrl(); !apps.empty()) {
        // The address is copied into the callback, since the local string is gone by the time of a
        // tap.
        add("cornerMoreApps", HostText::say(HostWords::kMoreApps), kPageColour,
            [this, apps] { host_.openOutside(apps); });
    }
    if (const std::string rate = host_.ratingUrl(); !rate.empty()) {
        add("cornerRate", HostText::say(HostWords::kRateGame), kPageColour,
            [this, rate] { host_.openOutside(rate); });
    }
}

// Goes straight onto the overlay and not into the menu's items, since a line is only read. Needs
// overlay_ set, as it is during build.
void GrownUpsCorner::addLine(const std::string& name, const std::string& text, float y, unsigned rgb) {
    TextSprite* line = TextSprite::create(text, TextSlot::cornerLine(), rgb);
    line->setName(name);
    line->setPosition(384.0f, y);
    overlay_->addChild(line);
}

// Erasing takes two taps. The first puts "notes" or "pictures" in confirming_, and the rebuilt
// page asks the question; only its yes button erases.
void GrownUpsCorner::buildKept(std::vector<engine::MenuItem*>& items) {
    const KeptFiles& kept = host_.kept();
    // Takes a height of its own, unlike the main page's rows, because these buttons stand below
    // lines of text.
    const auto button = [&](const char* name, const HostMessage& message, unsigned colour, float y,
                            std::function<void()> act) {
        auto* item = OverlayKit::button(name, OverlayPictures::Icon::None, HostText::say(message), colour,
                                        kRowWidth, kRowHeight, [this, act = std::move(act)] {
                                            act();
                                            rebuildSoon();
                                        });
        item->setPosition(384.0f, y);
        items.push_back(item);
    };
    if (!confirming_.empty()) {
        addLine("keptAsk", HostText::say(HostWords::kEraseAsk), 620.0f, kInk);
        button("cornerEraseYes", HostWords::kEraseYes, kEraseColour, 420.0f, [this] {
            // confirming_ is read at the tap and cleared after the erasing, so the next build
            // shows the counts again.
            if (confirming_ == "notes") {
                host_.kept().eraseNotes();
            } else if (confirming_ == "pictures") {
                host_.kept().eraseSharedPictures();
            }
            confirming_.clear();
        });
        button("cornerEraseNo", HostWords::kEraseNo, kBackColour, 300.0f, [this] { confirming_.clear(); });
        // While the question stands, the counts and the other buttons stay away; the way on is
        // yes, no, the cross or Back.
        return;
    }
    addLine("keptSettings", HostText::say(HostWords::kKeptSettings), 820.0f, kInk);
    // Counted afresh at each build, so the line after an erase reports what is left.
    addLine("keptNotes",
            HostText::sayCount(HostWords::kKeptNotes, static_cast<unsigned long>(kept.noteLines())), 680.0f,
            kInk);
    addLine("keptPictures",
            HostText::sayCount(HostWords::kKeptPictures,
                               static_cast<unsigned long>(kept.sharedPictures().size())),
            545.0f, kInk);
    TextSprite* place = TextSprite::create(host_.sharedPicturesPlace(), kPathSlot, kSoftInk);
    place->setName("keptPicturesPlace");
    place->setPosition(384.0f, 470.0f);
    overlay_->addChild(place);
    button("cornerEraseNotes", HostWords::kEraseNotes, kEraseColour, 350.0f,
           [this] { confirming_ = "notes"; });
    button("cornerErasePictures", HostWords::kErasePictures, kEraseColour, 250.0f,
           [this] { confirming_ = "pictures"; });
    // Sets page_ without goTo: confirming_ is empty on this branch, and the wrapper asks for the
    // rebuild.
    button("cornerBack", HostWords::kBack, kBackColour, 100.0f, [this] { page_ = Page::Main; });
}

void GrownUpsCorner::buildAbout(std::vector<engine::MenuItem*>& items) {
    addLine("aboutVersion", fill(HostWords::kAboutVersion, "version", LUMI_VERSION), 820.0f, kInk);
    addLine("aboutNothingSent", HostText::say(HostWords::kAboutNothingSent), 680.0f, kInk);
    addLine("aboutFiles", HostText::say(HostWords::kAboutFiles), 545.0f, kInk);
    TextSprite* place = TextSprite::create(host_.kept().dataFolder(), kPathSlot, kSoftInk);
    place->setName("aboutFilesPlace");
    place->setPosition(384.0f, 470.0f);
    overlay_->addChild(place);
    // Made without a rebuilding wrapper, so its action has to be goTo, which asks for the rebuild
    // itself.
    auto* back =
        OverlayKit::button("cornerBack", OverlayPictures::Icon::None, HostText::say(HostWords::kBack),
                           kBackColour, kRowWidth, kRowHeight, [this] { goTo(Page::Main); });
    back->setPosition(384.0f, 100.0f);
    items.push_back(back);
}

// If en, de and fr were shipped, taps would go from empty to en, de, fr and back to empty. A
// stored language that is not shipped goes to empty as well.
void GrownUpsCorner::stepLanguage() {
    HostSettings::Values next = host_.settings().values();
    const std::vector<std::string> shipped = LocaleChoice::shipped();
    // As on this device, then every shipped language in turn, then as on this device again.
    const auto it = std::find(shipped.begin(), shipped.end(), next.language);
    if (next.language.empty()) {
        // With nothing shipped, front() would have no element to give, so the choice stays empty.
        next.language = shipped.empty() ? "" : shipped.front();
    } else if (it == shipped.end() || std::next(it) == shipped.end()) {
        next.language.clear();
    } else {
        next.language = *std::next(it);
    }
    host_.changeSettings(next);
    engine::log("host: corner: language %s",
                next.language.empty() ? "as on this device" : next.language.c_str());
}

void GrownUpsCorner::stepVolume() {
    HostSettings::Values next = host_.settings().values();
    next.volumePercent = nextOf(HostSettings::kVolumes, next.volumePercent);
    // The host applies the level before this returns, so the grown-up hears the new volume at the
    // tap.
    host_.changeSettings(next);
    engine::log("host: corner: volume %d%%", next.volumePercent);
}

void GrownUpsCorner::stepPlayTime() {
    HostSettings::Values next = host_.settings().values();
    next.playMinutes = nextOf(HostSettings::kPlayMinutes, next.playMinutes);
    // A changed play time also sets the host's count back to zero, so the new period runs in full
    // from here.
    host_.changeSettings(next);
    engine::log("host: corner: play time %d min", next.playMinutes);
}
