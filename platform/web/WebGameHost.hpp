#pragma once
// The browser page's host around the game: the shared pieces (GameHost) and the page's activity,
// whose shares go through the page's share card behind the parental gate and whose QUIT leaves
// the game behind the start card. Nothing is ever sent anywhere: ads are the game's own house ads
// (off unless the address asks for them), and analytics are JSON lines in the data folder, which
// the page keeps in the browser's storage. There is one at a time (current()).

#include "WebHostActivity.hpp"
#include "platform/host/GameHost.hpp"

class WebPage;

class WebGameHost final : public GameHost {
public:
    /// Needs a running director. `page` outlives the host. `options.requestQuit` is what the exit
    /// dialog's QUIT does (nothing if empty).
    WebGameHost(const GameHostOptions& options, WebPage& page, WebHostActivity::WallClock wallClock = {});
    ~WebGameHost() override;

    /// The host alive now, or nullptr (another kind of host may be current).
    static WebGameHost* current() { return dynamic_cast<WebGameHost*>(GameHost::current()); }

    WebHostActivity& activity() { return activity_; }

private:
    WebHostActivity activity_;
};
