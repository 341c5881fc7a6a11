#pragma once
// The button bar every activity carries. Closed, only the settings button shows; a tap slides the
// level, sound and share buttons out to its right, a second tap slides them back and hides them.
// Inside an activity the panel also owns the back key (to the activity selection screen).
//
// The host scene creates it, adds it to its own layer at z-order 100 and places it at the design
// point (-320, 450); the buttons stand at the panel's (384, 512), so the settings button shows at
// the scene's (64, 962). A touch that begins on a shown, enabled button belongs to the panel's
// menu; every other touch passes through to the host.
//
// Row states (isOpen, buttons 1 to 3): closed (0, hidden and off), opening (1, shown, sliding out,
// off), open (1, out, on once `enablePanel` has run 0.5 s after the opening tap), busy (1, out, off
// for 0.3 s after a level, sound or share tap), closing (0, off, sliding back, each hidden at the
// end of its move). A settings tap mid-move sends the buttons back from wherever they are.

#include "app/ScreenLayer.hpp"

#include <memory>
#include <string>

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
} // namespace engine

class ScreenFactory;

class SettingPanel : public ScreenLayer {
public:
    static constexpr int kButtonCount = 4;
    /// Button i has the tag kFirstTag + i and the picture "setting_<i + 1>.png".
    static constexpr int kFirstTag = 101;
    static constexpr int kSettingTag = 101;
    static constexpr int kLevelTag = 102;
    static constexpr int kSoundTag = 103;
    static constexpr int kShareTag = 104;
    static constexpr char kSoundOnPicture[] = "setting_3.png";
    static constexpr char kSoundOffPicture[] = "Setting_3_off.png";
    /// The screenshot's file in the writable directory; every share overwrites it.
    static constexpr char kShareFile[] = "Saved_Image.png";
    static constexpr char kEnablePanelKey[] = "enablePanel";
    static constexpr char kNavigationLevelKey[] = "navigationLevel";
    /// From an opening tap to the buttons taking taps.
    static constexpr double kOpenWait = 0.5;
    /// How long a level, sound or share tap keeps the row busy.
    static constexpr double kBusyWait = 0.3;
    /// From a level tap to the fade, and the fade itself; the back key's fade.
    static constexpr double kLevelWait = 0.5;
    static constexpr double kLevelFade = 1.0;
    static constexpr double kBackKeyFade = 0.7;
    /// Where the host places the panel.
    static constexpr float kHostX = -320.0f;
    static constexpr float kHostY = 450.0f;
    static constexpr int kHostZOrder = 100;

    static SettingPanel* create();
    /// What every activity does with its panel: creates one, adds it to `host` at z-order
    /// kHostZOrder and places it at the design point (kHostX, kHostY). Returns it (nullptr when it
    /// cannot be made; the activity then plays without one).
    static SettingPanel* createIn(engine::Node* host);
    bool init() override;
    ~SettingPanel() override;

    /// The callback of all four buttons; what it does goes by the sender's tag.
    void settingAction(engine::Ref* sender);
    /// Level, sound and share take taps (enablePanel) or not (disablePanel).
    void enablePanel();
    void disablePanel();
    /// The wobble of a tapped button.
    void jellyEffect(engine::Ref* sender);
    /// Fades to a new activity selection screen.
    void navigationLevel();
    /// The screenshot was written (or not).
    void afterCaptured(bool succeeded, const std::string& path);
    /// All four buttons on or off, shown or hidden (for hosts; no scene here calls them).
    void enableAll();
    void disableAll();
    void showPanel();
    void hidePanel();

    /// The four buttons (settings, level, sound, share); the menu owns them.
    engine::MenuItemSprite* settingItem[kButtonCount] = {};
    engine::Menu* settingMenu = nullptr;
    /// 1 while the row of three is out (or on its way out), 0 while it is in.
    int isOpen = 0;

protected:
    void backKeyReleased() override;

private:
    friend class ScreenFactory;
    SettingPanel() = default;

    void tapSetting(engine::MenuItemSprite* sender);
    void tapLevel(engine::MenuItemSprite* sender);
    void tapSound(engine::MenuItemSprite* sender);
    void tapShare(engine::MenuItemSprite* sender);
    void openRow();
    void closeRow();
    /// Busy: level, sound and share off, back on kBusyWait later.
    void busyFor(double seconds);
    /// The end of a share that needs no panel: the share sheet (or, without a picture, the end of
    /// the share and of the loading indicator) and the banner squeeze put back.
    static void finishShare(bool succeeded, const std::string& path);
    /// Undoes or reapplies the banner squeeze of the running scene.
    static void unsqueezeScene();
    static void resqueezeScene();

    // Alive exactly as long as the panel; a screenshot's completion holds it weakly.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};
