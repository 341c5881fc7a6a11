#pragma once
// The page around the canvas, reached through its script lumirelle-host.js (Module.lumirelleHost):
// the share and link cards, and the start card of lumirelle-page.js. The page answers through the exported
// functions of main.cpp (lumi_share_finished, lumi_resume). One page, so one of these (instance()).

#include "WebPage.hpp"

class BrowserPage final : public WebPage {
public:
    static BrowserPage& instance();

    void offerShare(const std::string& picturePath, const std::string& downloadName) override;
    void offerLink(const std::string& url) override;
    void showStartCard() override;
    void forgetFile(const std::string& path) override;

private:
    BrowserPage() = default;
};
