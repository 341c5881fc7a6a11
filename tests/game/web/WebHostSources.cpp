// The browser host's pieces that need no browser (the host, its activity, the page's platform),
// compiled natively for these tests from their own sources: the browser build compiles the same
// files, and only BrowserPage, WebHost and main reach the page's JavaScript. The page itself is
// a recording stand-in (RecordingPage).
#include "../../../platform/web/StartWebGame.cpp"
#include "../../../platform/web/WebGameHost.cpp"
#include "../../../platform/web/WebHostActivity.cpp"
#include "../../../platform/web/WebPage.cpp"
#include "../../../platform/web/WebPlatform.cpp"
