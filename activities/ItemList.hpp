#pragma once
// What the makeup and dress-up activities do alike with their item lists: each category keeps a
// vertical scroll list on the side tray, a stack of its variant pictures, and the screen tells a
// tap on a picture from a drag by how far the finger went between touching down and lifting.
//
// A list is a stack: variant 1 at the bottom, each next one 50 units above the previous one. Its
// view is as wide as the variant 2 picture plus 30 and stands at 0.7 of the tray's width (its
// middle), at a given fraction of the tray's height; its content is four times as wide as that
// picture and as tall as the stack. It starts showing the top of the stack, at scale 0 (hidden).
//
// Sizes and positions inside the tray and inside a list are in those nodes' own units (picture
// sizes as loaded), not design points.

#include "engine/scene/Geometry.hpp"

#include <string>

namespace engine {
class FiniteTimeAction;
class Node;
class ScrollView;
class Sprite;
} // namespace engine

class ItemList {
public:
    /// A touch that ends strictly less than this far (layer units) from where it began is a tap.
    static constexpr float kTapDistance = 10.0f;
    /// Between two pictures of a stack.
    static constexpr float kGap = 50.0f;
    /// The view is this much wider than the variant 2 picture.
    static constexpr float kViewMargin = 30.0f;
    /// The content is this many times as wide as the variant 2 picture.
    static constexpr float kContentWidthFactor = 4.0f;
    /// Where the view's middle stands across the tray.
    static constexpr float kAcrossTray = 0.7f;
    /// Played with the burst when a variant is put on.
    static constexpr char kAcceptSound[] = "particle_sparkle.mp3";
    /// The tray slides in from off the right edge after this wait, in this time.
    static constexpr double kTrayWait = 2.0;
    static constexpr double kTraySlide = 0.6;
    /// Choosing a category: the old list shrinks in kShrink; the new one grows in kGrow after kGrowDelay.
    static constexpr double kShrink = 0.5;
    static constexpr double kGrowDelay = 0.2;
    static constexpr double kGrow = 0.5;
    /// The first category's button starts pulsing this long after building.
    static constexpr double kFirstPulseDelay = 1.5;

    /// The picture file of variant `variantNumber` of category `categoryNumber`.
    using PictureName = std::string (*)(int categoryNumber, int variantNumber);

    /// Builds the list of category index `category` on `tray`: `count` pictures (at least 2) named
    /// by `picture`, stored in `pictures[0..count-1]`. The view is `viewHeight` tall, its bottom
    /// at `heightFraction` of the tray's height. Nodes are named "itemScroll[c]" and
    /// "panelItem[c][v]".
    static engine::ScrollView* build(engine::Node* tray, PictureName picture, int category, int count,
                                     float viewHeight, float heightFraction, engine::Sprite** pictures);

    /// Strictly less than kTapDistance between the two points.
    static bool isTap(engine::Vec2 began, engine::Vec2 ended);
    /// Whether `worldPoint`, in `tray`'s space, lies in the list's view rectangle there (its
    /// position and view size, edges included). The rectangle moves with the tray.
    static bool holds(const engine::Node* tray, const engine::ScrollView* list, engine::Vec2 worldPoint);
    /// The first of `pictures[0..count-1]` whose box in the list's content holds `worldPoint`, or
    /// -1 (a point between two pictures, or a list shrunk to nothing, which shows no picture).
    static int variantAt(const engine::ScrollView* list, engine::Sprite* const* pictures, int count,
                         engine::Vec2 worldPoint);
    /// Shows the top of the stack at once: offset (0, -(content height - view height)).
    static void showTop(engine::ScrollView* list);

    /// The new category's button pulses, the old one stops where its pulse stands (its scale is
    /// not reset), the old list shrinks away and the new one shows the top of its stack and grows.
    static void switchCategory(engine::Node* oldButton, engine::Node* newButton, engine::ScrollView* oldList,
                               engine::ScrollView* newList);

    /// The endless pulse of a chosen category button: to 1.1 x the mean ratio in 0.3 s and back.
    static engine::FiniteTimeAction* selectionPulse();
    /// The same pulse starting after `delay` seconds.
    static engine::FiniteTimeAction* selectionPulseAfter(double delay);
    /// The tap pulse of a variant picture: to (0.9 rx, 0.9 ry) in 0.2 s and to (rx, ry) in 0.2 s.
    static engine::FiniteTimeAction* variantPulse();
    /// The tray's entrance: waits kTrayWait, then moves to `rest` in kTraySlide with back-in easing.
    static engine::FiniteTimeAction* trayEntrance(engine::Vec2 rest);

    /// "name[i]" and "name[i][j]", the names of kept nodes held in arrays.
    static std::string indexed(const char* member, int i);
    static std::string indexed(const char* member, int i, int j);
};
