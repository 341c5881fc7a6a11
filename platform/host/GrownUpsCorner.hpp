#pragma once
// The grown-ups' corner: the choices a family makes about the game, around it and never in the
// child's way, reached only through the parental gate (a hold on the screen's top-right corner,
// F1 on the desktop, the page's own button in the browser). One tall panel, one control a row,
// each a large button that shows its state and steps it on when tapped:
//   "cornerLanguage"  as on this device, or one of the shipped languages
//   "cornerMusic"     the game's own music switch (the one its buttons show)
//   "cornerSounds"    the game's sound-effects switch
//   "cornerVolume"    25, 50, 75 or 100 % of the game's own volumes
//   "cornerStay"      whether leaving the game (QUIT, the window's close button, leaving
//                     fullscreen) asks a grown-up first
//   "cornerPlayTime"  no limit, 15, 30, 45 or 60 minutes of play, then the break card
//   "cornerKept"      what the game keeps (a page of its own, with its erase buttons)
//   "cornerAbout"     about the game (a page of its own)
//   "cornerMoreApps", "cornerRate"  the links out, opened at once (the gate was passed), shown
//                     only while the build has an address for them
//   "cornerClose"     the cross; back closes too (or goes back from a page the grown-up went to)
// A minute without a touch closes it. On screen it is the overlay "grownUpsCorner".

#include "engine/scene/Ref.hpp"

#include <functional>
#include <string>

class GameHost;
class OverlayLayer;

namespace engine {
class MenuItem;
class Node;
} // namespace engine

class GrownUpsCorner {
public:
    enum class Page { Main, Kept, About };
    static constexpr double kIdleSeconds = 60.0;

    explicit GrownUpsCorner(GameHost& host);
    ~GrownUpsCorner();
    GrownUpsCorner(const GrownUpsCorner&) = delete;
    GrownUpsCorner& operator=(const GrownUpsCorner&) = delete;

    /// Puts the corner up at `page` (the gate has been passed already).
    void open(Page page = Page::Main);
    void close();
    bool isShowing() const { return overlay_ != nullptr; }
    Page page() const { return page_; }

private:
    /// Builds the page again on the next frame: a button's tap must not take its own menu away
    /// while the menu is still handling it.
    void rebuildSoon();
    void build();
    void buildMain(std::vector<engine::MenuItem*>& items);
    void buildKept(std::vector<engine::MenuItem*>& items);
    void buildAbout(std::vector<engine::MenuItem*>& items);
    void addLine(const std::string& name, const std::string& text, float y, unsigned rgb);
    void onFrame(float dt);
    void goTo(Page page);

    void stepLanguage();
    void stepVolume();
    void stepPlayTime();

    GameHost& host_;
    engine::RefPtr<OverlayLayer> overlay_;
    Page page_ = Page::Main;
    Page entryPage_ = Page::Main;
    /// What the kept page asks once more before erasing ("" when it asks nothing).
    std::string confirming_;
    bool dirty_ = false;
    double idleSeconds_ = 0.0;
};
