/*
 * Adds link opening to the headless platform: openUrl logs the address, then hands it to the page
 * given at construction.
 */
#include "WebPlatform.hpp"

#include "WebPage.hpp"
#include "engine/services/Log.hpp"

WebPlatform::WebPlatform(std::string assetRoot, std::string writableDirectory, WebPage& page)
    : engine::HeadlessPlatform(std::move(assetRoot), std::move(writableDirectory)), page_(page) {}

bool WebPlatform::openUrl(const std::string& url) {
    engine::log("page: link card for %s", url.c_str());
    page_.offerLink(url);
    return true;
}
