#pragma once
// The fonts the grown-up screens are drawn with: one file a script family, tried in an order that
// suits the language (a Japanese parent's Han characters come from the Japanese cut, a Chinese
// parent's from the simplified Chinese one). A character no font holds is logged once, with its
// code point, and the layout draws a box in its place so a missing glyph is seen, not hidden.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The families listed for `language` in `folder`/fonts.list ("order LANGUAGE family..." lines,
    /// "order default ..." for any other language), each read from `folder`/FAMILY.ttf or .otf. A
    /// family whose file is missing or unreadable is logged and left out; `why` says what went
    /// wrong when none could be read (an empty set draws every character as a box).
    static std::unique_ptr<FontSet> open(const std::string& folder, const std::string& language,
                                         std::string& why);
    /// Adds the face in `path` (a font file or a collection's first face) at the end of the order.
    bool addFace(const std::string& path, const std::string& family, std::string& why);

    int faceCount() const { return static_cast<int>(faces_.size()); }
    const std::string& family(int face) const;
    /// The first face in the order holding `codePoint`, or -1 when none does.
    int faceFor(char32_t codePoint) const;
    bool holds(int face, char32_t codePoint) const;
    /// Sets every face to `pixels` pixels an em (what a layout is made at).
    void setPixelSize(int pixels);
    int pixelSize() const { return pixelSize_; }
    FT_FaceRec_* ftFace(int face) const;
    hb_font_t* hbFont(int face) const;

    /// Logs "text: no font holds U+XXXX" the first time `codePoint` is found missing.
    void reportMissing(char32_t codePoint);
    const std::set<char32_t>& missingSeen() const { return missing_; }

private:
    struct Face;
    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::set<char32_t> missing_;
    int pixelSize_ = 0;
};
