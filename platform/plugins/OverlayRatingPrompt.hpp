#pragma once
// The rating prompt the hosts draw themselves: an in-game dialog "ratingDialog" with three large buttons,
// "ratingRate", "ratingLater" and "ratingNever", that answer the matching callbacks (back answers
// "remind me later", as on a phone). RATE puts the parental gate in front of the store's rating
// page, and the answer waits for it: a passed gate answers "rated" (the grown-up chose to rate,
// whether the page then opens or not); a gate that is cancelled or times out answers "remind me
// later", so a child who tapped RATE and could not pass has not silenced the prompt for good.
//
// Its own condition for an unforced prompt: at most one per run. A forced prompt always shows
// (unless one is on the screen already).

#include "bridge/plugins/RatingPromptPlugin.hpp"
#include "engine/scene/Ref.hpp"

#include <string>

class OverlayLayer;
class OverlayStage;

class OverlayRatingPrompt : public RatingPromptPlugin {
public:
    OverlayRatingPrompt(OverlayStage& stage, std::string storeUrl);
    ~OverlayRatingPrompt() override;
    OverlayRatingPrompt(const OverlayRatingPrompt&) = delete;
    OverlayRatingPrompt& operator=(const OverlayRatingPrompt&) = delete;

    bool isShowing() const { return dialog_ != nullptr; }
    const std::string& storeUrl() const { return storeUrl_; }

protected:
    void doInit(const std::string& configuration) override;
    void doShow(bool forced) override;
    void doRate() override;
    /// Only with a rating page to open.
    bool doCanRate() const override { return !storeUrl_.empty(); }

private:
    void close();
    void rateThroughGate();
    void openStorePage();

    OverlayStage& stage_;
    std::string storeUrl_;
    engine::RefPtr<OverlayLayer> dialog_;
    bool shownThisRun_ = false;
};
