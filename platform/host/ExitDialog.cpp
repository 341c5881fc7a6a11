/*
 * Builds a two-button dialog over a veil when asked and takes it down on either answer. Staying,
 * by button or by back, just closes it; quitting closes it and then runs onQuit_. dialog_ doubles
 * as the sign that one is up, which show() and close() both test first.
 */
#include "platform/host/ExitDialog.hpp"

#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"

ExitDialog::ExitDialog(OverlayStage& stage, std::function<void()> onQuit)
    : stage_(stage), onQuit_(std::move(onQuit)) {}

// The buttons and the back handler capture this object, so the dialog is dismissed before it goes.
ExitDialog::~ExitDialog() {
    close();
}

void ExitDialog::show() {
    if (dialog_) {
        // Already asking; a second back press does not stack a second dialog.
        return;
    }
    OverlayLayer* dialog = OverlayLayer::create("exitDialog", OverlayLayer::Input::Everything);
    // dialog_ is still empty here, so a later show() tries again.
    if (dialog == nullptr) {
        return;
    }
    dialog->setBackHandler([this] {
        engine::log("host: exit dialog: stay (back)");
        close();
    });
    OverlayKit::addVeil(dialog);
    OverlayKit::addPanel(dialog, HostWords::kExitPanelWidth, 480.0f, HostText::say(HostWords::kExitTitle),
                         "");
    auto* stay = OverlayKit::button("exitStay", OverlayPictures::Icon::Tick,
                                    HostText::say(HostWords::kExitStay), 0x3CB371, [this] {
                                        engine::log("host: exit dialog: stay");
                                        close();
                                    });
    stay->setPosition(384.0f, 530.0f);
    auto* quit = OverlayKit::button("exitQuit", OverlayPictures::Icon::Door,
                                    HostText::say(HostWords::kExitQuit), 0xD9465A, [this] {
                                        engine::log("host: exit dialog: quit");
                                        close();
                                        if (onQuit_) {
                                            onQuit_();
                                        }
                                    });
    quit->setPosition(384.0f, 370.0f);
    engine::Menu* menu = engine::Menu::create({stay, quit});
    menu->setPosition(0.0f, 0.0f);
    dialog->addChild(menu);
    dialog_ = dialog;
    stage_.show(dialog);
}

void ExitDialog::close() {
    if (dialog_) {
        // Held locally so the dialog outlives dismiss(), while dialog_ is emptied first:
        // isShowing() is false from here on, and a nested close() does nothing.
        const engine::RefPtr<OverlayLayer> dialog = dialog_;
        dialog_.reset();
        stage_.dismiss(dialog.get());
    }
}
