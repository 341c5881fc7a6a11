/*
 * Stateless helpers for the item lists of two screens; the caller keeps the list and picture
 * pointers and passes them back in. build stacks the pictures on a tray and leaves the list at
 * scale 0, until a ScaleTo action brings it into view. For a touch the caller asks isTap, then
 * holds, then variantAt, narrowing from the finger's travel to the list's rectangle to one picture
 * index. switchCategory exchanges two lists, and the pulse and entrance functions return new
 * actions for the caller to run.
 */
#include "activities/ItemList.hpp"

#include "app/ScreenMetrics.hpp"
#include "engine/Actions.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/ScrollView.hpp"

#include <cstdint>

namespace {

// 0xFFFFFFFF runs of 0.6 s: in effect without end, and still a count a Repeat can hold.
constexpr std::uint32_t kEndless = 4294967295u;
constexpr double kPulseHalf = 0.3;
constexpr float kPulseGrowth = 1.1f;
constexpr double kTapHalf = 0.2;
constexpr float kTapShrink = 0.9f;

} // namespace

std::string ItemList::indexed(const char* member, int i) {
    return engine::formatString("%s[%d]", member, i);
}

std::string ItemList::indexed(const char* member, int i, int j) {
    return engine::formatString("%s[%d][%d]", member, i, j);
}

engine::ScrollView* ItemList::build(engine::Node* tray, PictureName picture, int category, int count,
                                    float viewHeight, float heightFraction, engine::Sprite** pictures) {
    engine::ScrollView* list = engine::ScrollView::create();
    if (list == nullptr) {
        return nullptr;
    }
    list->setName(indexed("itemScroll", category));
    tray->addChild(list);

    float stack = 0.0f;
    for (int v = 0; v < count; ++v) {
        engine::Sprite* item = engine::Sprite::create(picture(category + 1, v + 1));
        // A picture that fails to load keeps its slot as nullptr, so index v still means variant v
        // + 1; it adds no height and the next picture closes up.
        pictures[v] = item;
        if (item == nullptr) {
            continue;
        }
        item->setName(indexed("panelItem", category, v));
        const engine::Size size = item->getContentSize();
        item->setPosition(size.width / 2.0f, size.height / 2.0f + stack);
        list->addChild(item);
        // The gap follows the last picture too: heights 100 and 120 give a stack of 100 + 50 + 120
        // + 50 = 320.
        stack += size.height + kGap;
    }

    // The list is as wide as its second picture says, whatever the others measure.
    const float width = count > 1 && pictures[1] != nullptr ? pictures[1]->getContentSize().width : 0.0f;
    const engine::Size view{width + kViewMargin, viewHeight};
    list->setViewSize(view);
    list->setContentSize({kContentWidthFactor * width, stack});
    list->setDirection(engine::ScrollView::Direction::Vertical);

    const engine::Size traySize = tray->getContentSize();
    list->setPosition(kAcrossTray * traySize.width - 0.5f * view.width, heightFraction * traySize.height);
    showTop(list);
    list->setScale(ScreenMetrics::mean() * 0.0f);
    return list;
}

bool ItemList::isTap(engine::Vec2 began, engine::Vec2 ended) {
    return began.distance(ended) < kTapDistance;
}

// The rectangle uses the unscaled view size, so it is full size even while the list grows or
// shrinks; variantAt does take the scale into account.
bool ItemList::holds(const engine::Node* tray, const engine::ScrollView* list, engine::Vec2 worldPoint) {
    if (tray == nullptr || list == nullptr) {
        return false;
    }
    const engine::Rect area{list->getPosition(), list->getViewSize()};
    return area.containsPoint(tray->convertToNodeSpace(worldPoint));
}

int ItemList::variantAt(const engine::ScrollView* list, engine::Sprite* const* pictures, int count,
                        engine::Vec2 worldPoint) {
    if (list == nullptr) {
        return -1;
    }
    // A list at scale 0 has no inside to point at: nothing of it shows, so nothing is hit.
    const engine::AffineTransform toWorld = list->getNodeToWorldTransform();
    // A zero determinant means the transform has no inverse, which the conversion to the list's
    // space depends on.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) {
        return -1;
    }
    // The offset is negative when the content starts below the view, so subtracting it climbs the
    // stack: with offset -900, a point 100 above the view's bottom lies at 1000 in the content.
    const engine::Vec2 inContent = list->convertToNodeSpace(worldPoint) - list->getContentOffset();
    for (int v = 0; v < count; ++v) {
        if (pictures[v] != nullptr && pictures[v]->getBoundingBox().containsPoint(inContent)) {
            return v;
        }
    }
    return -1;
}

void ItemList::showTop(engine::ScrollView* list) {
    const float content = list->getContentSize().height;
    const float view = list->getViewSize().height;
    // Content 2000 tall in a view of 630 gives -1370, which brings content height 2000 to the
    // view's top edge.
    list->setContentOffset({0.0f, -(content - view)}, false);
}

void ItemList::switchCategory(engine::Node* oldButton, engine::Node* newButton, engine::ScrollView* oldList,
                              engine::ScrollView* newList) {
    if (oldButton != nullptr) {
        oldButton->stopAllActions();
    }
    if (newButton != nullptr) {
        newButton->runAction(selectionPulse());
    }
    if (oldList != nullptr) {
        oldList->runAction(engine::ScaleTo::create(kShrink, 0.0f));
    }
    if (newList != nullptr) {
        showTop(newList);
        // Growth runs from 0.2 s to 0.7 s, overlapping the last 0.3 s of the old list's shrinking.
        newList->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kGrowDelay), engine::ScaleTo::create(kGrow, ScreenMetrics::mean())}));
    }
}

engine::FiniteTimeAction* ItemList::selectionPulse() {
    const float mean = ScreenMetrics::mean();
    // Both scales are absolute, so a beat ends at the mean ratio wherever an earlier pulse
    // stopped.
    engine::FiniteTimeAction* beat =
        engine::Sequence::create({engine::ScaleTo::create(kPulseHalf, kPulseGrowth * mean),
                                  engine::ScaleTo::create(kPulseHalf, mean)});
    return engine::Repeat::create(beat, kEndless);
}

engine::FiniteTimeAction* ItemList::selectionPulseAfter(double delay) {
    return engine::Sequence::create({engine::DelayTime::create(delay), selectionPulse()});
}

engine::FiniteTimeAction* ItemList::variantPulse() {
    const float rx = ScreenMetrics::rx();
    const float ry = ScreenMetrics::ry();
    return engine::Sequence::create({engine::ScaleTo::create(kTapHalf, kTapShrink * rx, kTapShrink * ry),
                                     engine::ScaleTo::create(kTapHalf, rx, ry)});
}

engine::FiniteTimeAction* ItemList::trayEntrance(engine::Vec2 rest) {
    return engine::Sequence::create({engine::DelayTime::create(kTrayWait),
                                     engine::EaseBackIn::create(engine::MoveTo::create(kTraySlide, rest))});
}
