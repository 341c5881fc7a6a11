#pragma once
// FILL IN (rename): the host around the game. The clock, the overlay stage, the parental gate and
// the three plugins are GameHost's, the same on every host; a new host adds only its activity and
// attaches it once it is made (and detaches it first thing when it goes).

#include "platform/host/GameHost.hpp"
#include "platform/template/TemplateHostActivity.hpp"

class TemplateGameHost final : public GameHost {
public:
    /// Needs a running director. `options.requestQuit` is what the exit dialog's QUIT does.
    explicit TemplateGameHost(const GameHostOptions& options);
    ~TemplateGameHost() override;

    TemplateHostActivity& activity() { return activity_; }

private:
    TemplateHostActivity activity_;
};
