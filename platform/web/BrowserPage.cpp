#include "BrowserPage.hpp"

#include <emscripten/emscripten.h>

namespace {

// A page without its host script (an old copy of index.html) still ends every share, or the game
// would wait for it for ever; a link or the start card it cannot show is only missed.
// NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(void, lumiOfferShareToPage, (const char* path, const char* name), {
    const host = Module["lumirelleHost"];
    if (host) {
        host.offerShare(UTF8ToString(path), UTF8ToString(name));
    } else {
        Module["_lumi_share_finished"](3);
    }
});

EM_JS(void, lumiOfferLinkToPage, (const char* url), {
    const host = Module["lumirelleHost"];
    if (host) {
        host.offerLink(UTF8ToString(url));
    }
});

// The start card is the page's own (lumirelle-page.js), the one a first visit taps for sound.
EM_JS(void, lumiShowStartCardToPage, (), {
    if (Module["lumirelleShowStartCard"]) {
        Module["lumirelleShowStartCard"]();
    }
});
// A removal is copied into storage as a write is: the next copy of the folder deletes what is no
// longer in it (lumirelle-storage.js).
EM_JS(void, lumiDataChangedToPage, (), {
    if (Module["lumirelleStorageWritten"]) {
        Module["lumirelleStorageWritten"]();
    }
});
// NOLINTEND(cppcoreguidelines-pro-type-vararg)

} // namespace

BrowserPage& BrowserPage::instance() {
    static BrowserPage page;
    return page;
}

void BrowserPage::offerShare(const std::string& picturePath, const std::string& downloadName) {
    lumiOfferShareToPage(picturePath.c_str(), downloadName.c_str());
}

void BrowserPage::offerLink(const std::string& url) {
    lumiOfferLinkToPage(url.c_str());
}

void BrowserPage::showStartCard() {
    lumiShowStartCardToPage();
}

void BrowserPage::forgetFile(const std::string& /*path*/) {
    lumiDataChangedToPage();
}
