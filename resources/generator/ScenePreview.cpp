/*
 * Puts the picture files together into still mock-ups of the home, level, spa, make-up and
 * dress-up screens and saves each as a PNG. A scene function creates a Stage, places pictures from
 * back to front, since later ones cover earlier ones, and finishes with write(). Positions are
 * screen points with y up, which Stage flips for cairo. The pictures must already be in the asset
 * directory; one that cannot be read is reported and makes its scene return false, while the other
 * scenes still run.
 */
#include "ScenePreview.hpp"

#include "AssetTable.hpp"
#include "Draw.hpp"
#include "Layout.hpp"
#include "Palette.hpp"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

namespace lumi::assets {

namespace {

using namespace layout;

// Owns the canvas of one scene and the pictures loaded for it. Coordinates passed in have y up,
// and boxes and dots are given by their centre.
class Stage {
public:
    explicit Stage(const std::string& dir)
        : dir_(dir), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreen.w, kScreen.h)),
          cr_(cairo_create(surface_)) {
        cairo_set_source_rgb(cr_, 0.0, 0.0, 0.0);
        cairo_paint(cr_);
    }
    ~Stage() {
        for (auto& [name, s] : cache_) {
            cairo_surface_destroy(s);
        }
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would destroy the same cairo objects twice.
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Loads a picture on first use and returns the cached surface afterwards. Stage keeps
    // ownership, so callers must not destroy it.
    cairo_surface_t* picture(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) {
            return it->second;
        }
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ + "/" + name).c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "preview: cannot read %s\n", name.c_str());
            ok_ = false;
        }
        // A failed surface is cached as well, so its message appears once per scene and the
        // destructor treats it like the others.
        cache_[name] = s;
        return s;
    }
    int width(const std::string& name) { return cairo_image_surface_get_width(picture(name)); }
    int height(const std::string& name) { return cairo_image_surface_get_height(picture(name)); }

    /// Draws `name` with its anchor at screen point (x, y) (y up).
    void place(const std::string& name, double x, double y, double sx = 1.0, double sy = 1.0,
               double opacity = 1.0, double degrees = 0.0, double ax = 0.5, double ay = 0.5) {
        cairo_surface_t* s = picture(name);
        const double w = cairo_image_surface_get_width(s);
        const double h = cairo_image_surface_get_height(s);
        cairo_save(cr_);
        // cairo applies these steps to the picture in reverse: it is shifted so that its anchor is
        // at the origin, then scaled, turned and moved to the point. Scaling and turning therefore
        // leave the anchor in place.
        cairo_translate(cr_, x, kScreen.h - y);
        cairo_rotate(cr_, degrees * std::numbers::pi / 180.0);
        cairo_scale(cr_, sx, sy);
        // ay counts up from the picture's bottom edge: 0 shifts it by its full height, so it
        // stands on y, and 0.5 centres it.
        cairo_set_source_surface(cr_, s, -ax * w, -(1.0 - ay) * h);
        cairo_paint_with_alpha(cr_, opacity);
        cairo_restore(cr_);
    }
    /// An outline of a box in screen points, to show a hit area.
    void box(double x, double y, double w, double h, double r, double g, double b) {
        cairo_save(cr_);
        cairo_rectangle(cr_, x - w / 2.0, kScreen.h - y - h / 2.0, w, h);
        cairo_set_source_rgba(cr_, r, g, b, 0.9);
        cairo_set_line_width(cr_, 2.0);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }
    void dot(double x, double y, double r, double g, double b) {
        cairo_save(cr_);
        // 6.3 is just over a full turn, so the circle closes.
        cairo_arc(cr_, x, kScreen.h - y, 5.0, 0.0, 6.3);
        cairo_set_source_rgb(cr_, r, g, b);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }
    /// A vertical list as the scroll view shows it: top of the stack in view.
    void list(const std::string& format, int category, const Pt& panel, const Sz& panelSize, double yFactor,
              double viewHeight) {
        // The second picture of the category stands for them all when the width of the view is
        // set.
        std::string name = AssetTable::fillNumbers(format, {category, 2});
        const double vw = width(name) + 30.0;
        // Centres the view at 70% of the panel's width, and the next line puts its lower edge at
        // yFactor of the panel's height.
        const double listX = panel.x - panelSize.w / 2.0 + 0.7 * panelSize.w - 0.5 * vw;
        const double listY = panel.y - panelSize.h / 2.0 + yFactor * panelSize.h;
        double s = 0.0;
        double centres[10];
        // Stacks the ten pictures from the bottom up with a gap of 50 after each, noting their
        // centres. With pictures 100 tall, the centres are 50, 200 and so on to 1400, and s ends
        // at 1500.
        for (int v = 0; v < 10; ++v) {
            name = AssetTable::fillNumbers(format, {category, v + 1});
            centres[v] = height(name) / 2.0 + s;
            s += height(name) + 50.0;
        }
        // Scrolls the stack so that its top end meets the top of the view. In the same example a
        // view of 680 gives an offset of 820, so the tenth picture is centred at 580 and its top
        // is 50 below the edge.
        const double offset = s - viewHeight;
        cairo_save(cr_);
        cairo_rectangle(cr_, listX, kScreen.h - listY - viewHeight, vw, viewHeight);
        cairo_clip(cr_);
        for (int v = 0; v < 10; ++v) {
            name = AssetTable::fillNumbers(format, {category, v + 1});
            place(name, listX + width(name) / 2.0, listY + centres[v] - offset);
        }
        // Lifts the clip before the outline is drawn, or the outer half of its line would be cut
        // off.
        cairo_restore(cr_);
        box(listX + vw / 2.0, listY + viewHeight / 2.0, vw, viewHeight, 0.2, 0.6, 1.0);
    }
    void settingsRow(bool open) {
        // Runs downwards so that the first button is drawn last and lies on top; a closed row
        // draws that button alone.
        for (int i = open ? 3 : 0; i >= 0; --i) {
            const double w = kSettingSize.w;
            place("setting_" + std::to_string(i + 1) + ".png", kSettingButton.x + 1.2 * i * w,
                  kSettingButton.y);
        }
    }
    bool write(const std::string& path) {
        // The file is written before ok_ is looked at, so a scene with an unreadable picture still
        // tries to save its preview but returns false.
        return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS && ok_;
    }

private:
    std::string dir_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::map<std::string, cairo_surface_t*> cache_;
    bool ok_ = true;
};

std::string item(const char* format, int n, int v) {
    return AssetTable::fillNumbers(format, {n, v});
}

bool home(const std::string& in, const std::string& out) {
    Stage s(in);
    s.place("main_background.png", 384, 512);
    s.place("main_eye_bg.png", kHomeGirl.x, kHomeGirl.y);
    s.place("main_eye_bg_2.png", kHomeKitten.x, kHomeKitten.y);
    s.place("main_eye_bg_3.png", kHomeBunny.x, kHomeBunny.y);
    s.place("main_eye_close_bg_1.png", kHomePuppy.x, kHomePuppy.y);
    s.place("button_panle.png", kButtonPanel.x, kButtonPanel.y);
    s.place("moreapp.png", kMoreApps.x, kMoreApps.y);
    s.place("sounodn.png", kHomeSound.x, kHomeSound.y);
    s.place("play.png", kPlay.x, kPlay.y);
    s.place("main_title_1.png", kTitle.x, kTitle.y);
    return s.write(out + "/preview_home.png");
}

bool level(const std::string& in, const std::string& out) {
    Stage s(in);
    // An opacity of 100 out of 255, about 0.39, lets the black ground of the stage darken the
    // backdrop.
    s.place("level_background.png", 384, 512, 1, 1, 100.0 / 255.0);
    s.place("Level_2.png", kCard.x, kCard.y);
    s.place("LevelDone_next.png", kNextArrowLevel.x, 512);
    s.place("LevelDone_next.png", 60, 512, 1, 1, 1.0, 180.0);
    s.place("Home.png", kHomeButton.x, kHomeButton.y);
    s.box(kNextArrowLevel.x, 512, kArrowSize.w, kArrowSize.h, 1, 0.3, 0.3);
    s.box(kCard.x, kCard.y, kCardSize.w, kCardSize.h, 1, 0.3, 0.3);
    return s.write(out + "/preview_level.png");
}

// withTools picks between two previews: it adds the mask and the tools in hand, turns to another
// tool page, opens the settings row and changes the output name.
bool spa(const std::string& in, const std::string& out, bool withTools) {
    Stage s(in);
    s.place("spa_bg.png", 384, 512);
    s.place("spa_char.png", kSpaChar.x, kSpaChar.y);
    for (const Pt& p : kPimples) {
        s.place("pimple.png", p.x, p.y);
    }
    s.place("Left_eye_sedow.png", kShadowLeft.x, kShadowLeft.y);
    s.place("Rigth_eye_Sedow.png", kShadowRight.x, kShadowRight.y);
    s.place("brow_left.png", kBrowLeftFile.x, kBrowLeftFile.y);
    s.place("brow_right.png", kBrowRightFile.x, kBrowRightFile.y);
    s.place("spa_towel.png", kTowel.x, kTowel.y);
    s.place("Dirt_1.png", kDirt1.x, kDirt1.y);
    s.place("Dirt_2.png", kDirt2.x, kDirt2.y);
    if (withTools) {
        s.place("mask_2.png", kMask23.x, kMask23.y, 1, 1, 0.6);
    }
    // With ay at 0 the panel stands on its point instead of being centred there.
    s.place("Panel.png", kSpaPanel.x, kSpaPanel.y, 1, 1, 1.0, 0.0, 0.5, 0.0);
    const int page = withTools ? 4 : 1;
    // One row per tool page, with 0 for an empty slot: page 1 shows icons 1 and 2, page 4 shows 7,
    // 8 and 9. The numbers serve both as file number and as index into kSpaIconPoint.
    const int tools[7][3] = {{0, 0, 0}, {1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 9}, {10, 11, 0}, {12, 0, 0}};
    for (int t : tools[page]) {
        if (t != 0) {
            s.place("Spa_penal_tool_1_" + std::to_string(t) + ".png", kSpaIconPoint[t].x,
                    kSpaIconPoint[t].y + 1);
        }
    }
    if (page == 1) {
        s.place("use_tool_1.png", 283, 59);
    } else {
        s.place("use_tool_7.png", 240, 108);
        s.place("use_tool_8_1.png", 430, 101);
        s.place("use_tool_8.png", 366, 101);
    }
    s.place("LevelDone_next.png", kSpaNextArrow.x, kSpaNextArrow.y);
    // A horizontal scale of -1 mirrors the arrow about its centre, so its position is unaffected.
    s.place("LevelDone_next.png", kSpaPrevArrow.x, kSpaPrevArrow.y, -1, 1, 1.0);
    s.box(kSpaPrevArrow.x, kSpaPrevArrow.y, kArrowSize.w, kArrowSize.h, 1, 0.3, 0.3);
    s.box(kSpaNextArrow.x, kSpaNextArrow.y, kArrowSize.w, kArrowSize.h, 1, 0.3, 0.3);
    if (withTools) {
        // Each tool in the hand: finger (red dot) and the probe's box (blue) where the game puts it.
        struct InHand {
            const char* picture;
            Pt finger;
            Pt pictureAt;
            Pt probe;
            double probeScale;
        };
        const InHand hands[] = {
            {"use_tool_2.png", {560, 700}, {520, 750}, {435, 701}, 0.5},
            {"use_tool_5.png", {660, 420}, {660, 420}, {659, 570}, 0.2},
            {"use_tool_6.png", {400, 560}, {400, 560}, {295, 552}, 0.1},
            {"use_tool_10.png", {150, 715}, {190, 716}, {270, 720}, 0.1},
            {"use_tool_11.png", {560, 604}, {560, 604}, {470, 614}, 0.1},
            {"use_tool_8.png", {470, 650}, {470, 650}, {470, 650}, 0.1},
        };
        for (const InHand& h : hands) {
            s.place(h.picture, h.pictureAt.x, h.pictureAt.y);
            // The probe is the arrow's size scaled down, so a scale of 0.1 gives a box a tenth as
            // wide and high.
            s.box(h.probe.x, h.probe.y, kArrowSize.w * h.probeScale, kArrowSize.h * h.probeScale, 0.1, 0.4,
                  1.0);
            s.dot(h.finger.x, h.finger.y, 1, 0, 0);
        }
        // box() wants a centre, so half of the size 10 is added to the corner at (262, 642).
        s.box(262 + 5, 642 + 5, 10, 10, 0, 0.8, 0);
        s.box(461 + 5, 642 + 5, 10, 10, 0, 0.8, 0);
    }
    s.settingsRow(withTools);
    return s.write(out + (withTools ? "/preview_spa_tools.png" : "/preview_spa.png"));
}

bool makeup(const std::string& in, const std::string& out, int look) {
    Stage s(in);
    s.place("makeup_bg.png", 384, 512);
    s.place("mack_Eye_Back.png", kEyeBack.x, kEyeBack.y);
    // Category 3 goes down before macup_char_1.png and so lies beneath it; the other ten follow on
    // top.
    s.place(item("makeup_use_item_%d_%d.png", 3, look), kMakeupWorn[3].x, kMakeupWorn[3].y);
    s.place("macup_char_1.png", kMakeupChar.x, kMakeupChar.y);
    // The order is the stacking order, not a numeric one, so sorting it would change what covers
    // what.
    for (int n : {8, 7, 5, 4, 2, 6, 1, 10, 9, 11}) {
        s.place(item("makeup_use_item_%d_%d.png", n, look), kMakeupWorn[n].x, kMakeupWorn[n].y);
    }
    s.place("mackup_Panel.png", kMakeupBottomPanel.x, kMakeupBottomPanel.y);
    s.place("makeup_side_Panal.png", kMakeupSidePanel.x, kMakeupSidePanel.y);
    s.list("makup_panel_%d_%d.png", look == 1 ? 1 : 6, kMakeupSidePanel, kMakeupSidePanelSize, 0.05, 680.0);
    // The page holds the button of the category listed above: page 0 draws buttons 1 and 2 for
    // category 1, page 2 draws 5 and 6 for category 6. The bound of 11 would leave a sixth page
    // with one button.
    const int page = look == 1 ? 0 : 2;
    for (int c = 2 * page; c < 2 * page + 2 && c < 11; ++c) {
        s.place("Botam_makup_item_" + std::to_string(c + 1) + ".png", kMakeupButton[c].x,
                kMakeupButton[c].y + 1);
    }
    s.place("LevelDone_next.png", kSpaNextArrow.x, kSpaNextArrow.y);
    s.place("LevelDone_next.png", kSpaPrevArrow.x, kSpaPrevArrow.y, -1, 1, 150.0 / 255.0);
    s.settingsRow(false);
    return s.write(out + "/preview_makeup_" + std::to_string(look) + ".png");
}

bool dressup(const std::string& in, const std::string& out, int look) {
    Stage s(in);
    s.place("ipad_dreesup_bg.png", 384, 512);
    s.place("dressup_body_1.png", kDressBody.x, kDressBody.y);
    // Look 1 wears number 10 in category 1; its other categories, and the other looks, use the
    // look's own number.
    const int outfit = look == 1 ? 10 : look;
    // Back to front again: 6 and 7 lie under the rest.
    for (int n : {6, 7, 1, 2, 3, 4, 5}) {
        s.place(item("P3_char_item_%d_%d.png", n, n == 1 ? outfit : look), kDressWorn[n].x, kDressWorn[n].y);
    }
    s.place("dress_Side_panle.png", kDressSidePanel.x, kDressSidePanel.y);
    s.list("P3_panel_%d_%d.png", look == 1 ? 1 : 7, kDressSidePanel, kDressSidePanelSize, 0.1, 630.0);
    for (int c = 0; c < 7; ++c) {
        s.place("down_penal_tool_" + std::to_string(c + 1) + ".png", kDressButton[c].x, kDressButton[c].y);
    }
    s.settingsRow(look != 1);
    return s.write(out + "/preview_dressup_" + std::to_string(look) + ".png");
}

} // namespace

bool ScenePreview::writeAll(const std::string& assetDir, const std::string& outDir) {
    // Each later call stands to the left of the &&, so it runs even after a failure; with ok
    // first, one bad scene would skip all that follow.
    bool ok = home(assetDir, outDir);
    ok = level(assetDir, outDir) && ok;
    ok = spa(assetDir, outDir, false) && ok;
    ok = spa(assetDir, outDir, true) && ok;
    for (int look : {1, 4, 8}) {
        ok = makeup(assetDir, outDir, look) && ok;
        ok = dressup(assetDir, outDir, look) && ok;
    }
    return ok;
}

} // namespace lumi::assets
