/*
 * Maps the number a page reports for a closed share card to a ShareEnd, and a ShareEnd to a fixed
 * lower-case word.
 */
#include "WebPage.hpp"

WebPage::ShareEnd WebPage::shareEndFromPage(int number) {
    switch (number) {
    case static_cast<int>(ShareEnd::Shared):
        return ShareEnd::Shared;
    case static_cast<int>(ShareEnd::Saved):
        return ShareEnd::Saved;
    case static_cast<int>(ShareEnd::Cancelled):
        return ShareEnd::Cancelled;
    // Catches 3 as well as unknown numbers such as 7 or -1.
    default:
        return ShareEnd::Failed;
    }
}

const char* WebPage::describe(ShareEnd end) {
    switch (end) {
    case ShareEnd::Shared:
        return "shared";
    case ShareEnd::Saved:
        return "saved";
    case ShareEnd::Cancelled:
        return "cancelled";
    case ShareEnd::Failed:
        break;
    }
    return "failed";
}
