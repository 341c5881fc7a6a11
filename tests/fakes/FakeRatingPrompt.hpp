#pragma once
// A recording rating-prompt plugin for tests: installs itself while it lives, remembers every
// call as text ("init()", "show(forced)", "show(unforced)", "rate()"), and answers only when the
// test asks (the answer arrives on the next frame, on the main thread).

#include "bridge/plugins/RatingPromptPlugin.hpp"

#include <string>
#include <vector>

class FakeRatingPrompt : public RatingPromptPlugin {
public:
    FakeRatingPrompt();
    ~FakeRatingPrompt() override;

    std::vector<std::string> calls;
    int count(const std::string& call) const;

    void displayed() { deliverDisplayAlert(); }
    void declined() { deliverDeclineToRate(); }
    void rated() { deliverRate(); }
    void remindLater() { deliverRemindLater(); }

protected:
    void doInit(const std::string& configuration) override;
    void doShow(bool forced) override;
    void doRate() override;
};
