#pragma once
// The engine's platform in a browser page: the packaged pictures and sounds under /assets, the
// writable folder /data (kept in the browser's storage), and addresses opened by the page. The
// parental gate stands in front of it (ParentalGatePlatform), so openUrl is only reached once a
// grown-up has passed the check; it then puts up the page's link card, whose link the grown-up taps
// to open the address in a new tab (a browser opens tabs only inside a tap).

#include "engine/null/HeadlessPlatform.hpp"

#include <string>

class WebPage;

class WebPlatform : public engine::HeadlessPlatform {
public:
    WebPlatform(std::string assetRoot, std::string writableDirectory, WebPage& page);
    /// Hands `url` to the page's link card; true (the page has it).
    bool openUrl(const std::string& url) override;

private:
    WebPage& page_;
};
