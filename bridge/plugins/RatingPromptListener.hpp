#pragma once

/// What the rating-prompt plugin reports back, always on the engine's main thread.
class RatingPromptListener {
public:
    virtual ~RatingPromptListener() = default;
    /// The prompt is on the screen.
    virtual void onDisplayAlert() = 0;
    /// The player said no thanks.
    virtual void onDeclineToRate() = 0;
    /// The player chose to rate.
    virtual void onRate() = 0;
    /// The player asked to be reminded later.
    virtual void onRemindLater() = 0;
};
