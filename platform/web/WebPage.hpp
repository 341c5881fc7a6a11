#pragma once
// What the browser host asks of the page around the canvas, where the browser's own APIs are: only
// the page can run the Web Share API, start a download or open a tab, and the browser lets it do
// so only inside a tap of the reader's. So each of these puts a small card over the canvas with
// large buttons a grown-up taps (lumirelle-host.js); the host has already put its parental gate in
// front of each. BrowserPage is the page itself; the native tests use a recording stand-in.

#include <string>

class WebPage {
public:
    /// How a share card ended, as the page reports it (lumi_share_finished's number).
    enum class ShareEnd {
        Shared = 0,    ///< the system's share sheet took the picture
        Saved = 1,     ///< the picture was downloaded
        Cancelled = 2, ///< the card's Cancel, Escape, or the share sheet closed without sharing
        Failed = 3,    ///< the picture could not be read or handed on
    };

    virtual ~WebPage() = default;
    /// Shows the picture at `picturePath` (a file of the virtual file system) with Share (where
    /// the browser can share files) or Save (a download named `downloadName`) and Cancel. The page
    /// reports the end through lumi_share_finished, once.
    virtual void offerShare(const std::string& picturePath, const std::string& downloadName) = 0;
    /// Shows a card whose link opens `url` in a new tab, with no way back to this page.
    virtual void offerLink(const std::string& url) = 0;
    /// The game has gone to the background behind the start card; a tap on it brings it back
    /// (lumi_resume).
    virtual void showStartCard() = 0;
    /// `path`, a file of the data folder, was removed: the browser's copy of the folder is to
    /// lose it too (the next copy into storage deletes it).
    virtual void forgetFile(const std::string& path) = 0;

    /// The ShareEnd a page's number stands for; Failed for a number that is none.
    static ShareEnd shareEndFromPage(int number);
    static const char* describe(ShareEnd end);
};
