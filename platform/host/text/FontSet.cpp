/*
 * Opens the fonts listed for one language, each as a FreeType face paired with a HarfBuzz font.
 * open() picks the order line, finds the files and passes them to addFace(); from then on a face
 * is known by its index in faces_, and faceFor() lets the earliest family win. The faces share one
 * FreeType library and one pixel size, which setPixelSize() applies to both halves of each pair. A
 * font that fails to load leaves a smaller set, and open() still returns a set when none loads.
 */
#include "platform/host/text/FontSet.hpp"

#include "engine/services/Log.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <filesystem>
#include <fstream>
#include <hb-ft.h>
#include <sstream>

struct FontSet::Face {
    std::string family;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    // The HarfBuzz font holds its own reference to the FreeType face, so the face is freed when
    // the second of these two holds is dropped. The null checks matter because addFace() can
    // abandon a half-built Face.
    ~Face() {
        if (hb != nullptr) {
            hb_font_destroy(hb);
        }
        if (ft != nullptr) {
            FT_Done_Face(ft);
        }
    }
};

namespace {

/// The families named on the "order" line for `language` in the list, else on the default one.
std::vector<std::string> familiesFor(std::istream& list, const std::string& language) {
    std::vector<std::string> fallback;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string keyword;
        std::string who;
        if (!(words >> keyword >> who) || keyword != "order") {
            continue;
        }
        std::vector<std::string> families;
        for (std::string family; words >> family;) {
            families.push_back(family);
        }
        if (who == language) {
            return families;
        }
        if (who == "default") {
            // Remembered rather than returned, because the language's own line may still follow;
            // of two default lines the later one counts.
            fallback = families;
        }
    }
    return fallback;
}

} // namespace

FontSet::FontSet() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        engine::log("text: FreeType did not start; every character is drawn as a box");
    }
}

FontSet::~FontSet() {
    // The faces must be released while their library still exists; left to the member's own
    // destructor, they would go only after FT_Done_FreeType.
    faces_.clear();
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

std::unique_ptr<FontSet> FontSet::open(const std::string& folder, const std::string& language,
                                       std::string& why) {
    auto set = std::make_unique<FontSet>();
    std::ifstream list(folder + "/fonts.list");
    if (!list) {
        why = "no font list " + folder + "/fonts.list";
        return set;
    }
    for (const std::string& family : familiesFor(list, language)) {
        std::string path;
        // A family with both files uses the .ttf. The error_code overload makes a path that cannot
        // be examined count as absent instead of throwing.
        for (const char* extension : {".ttf", ".otf"}) {
            std::error_code ignored;
            std::string candidate = folder + "/";
            candidate += family;
            candidate += extension;
            if (std::filesystem::is_regular_file(candidate, ignored)) {
                path = std::move(candidate);
                break;
            }
        }
        std::string faceWhy;
        if (path.empty()) {
            engine::log("text: no font file for the family %s in %s", family.c_str(), folder.c_str());
        } else if (!set->addFace(path, family, faceWhy)) {
            engine::log("text: %s", faceWhy.c_str());
        }
    }
    if (set->faceCount() == 0) {
        why = "no font could be read in " + folder;
    }
    return set;
}

bool FontSet::addFace(const std::string& path, const std::string& family, std::string& why) {
    if (library_ == nullptr) {
        why = "FreeType did not start";
        return false;
    }
    auto face = std::make_unique<Face>();
    face->family = family;
    if (FT_New_Face(library_, path.c_str(), 0, &face->ft) != 0) {
        face->ft = nullptr;
        why = "cannot read the font " + path;
        return false;
    }
    if (FT_IS_SCALABLE(face->ft) == 0) {
        why = "the font " + path + " has no outlines";
        return false;
    }
    face->hb = hb_ft_font_create_referenced(face->ft);
    faces_.push_back(std::move(face));
    // A face added after a size was chosen must take that size too, or its glyphs would not match
    // the others. Zero means that none has been chosen yet.
    if (pixelSize_ > 0) {
        setPixelSize(pixelSize_);
    }
    return true;
}

const std::string& FontSet::family(int face) const {
    return faces_.at(static_cast<std::size_t>(face))->family;
}

bool FontSet::holds(int face, char32_t codePoint) const {
    if (face < 0 || face >= faceCount()) {
        return false;
    }
    // Glyph index 0 is FreeType's answer for a character the font does not map.
    return FT_Get_Char_Index(faces_[static_cast<std::size_t>(face)]->ft, codePoint) != 0;
}

int FontSet::faceFor(char32_t codePoint) const {
    for (int face = 0; face < faceCount(); ++face) {
        if (holds(face, codePoint)) {
            return face;
        }
    }
    return -1;
}

void FontSet::setPixelSize(int pixels) {
    // At least 1, so 0 and -5 both become 1; addFace() reads a stored 0 as no size chosen.
    pixelSize_ = pixels < 1 ? 1 : pixels;
    for (const auto& face : faces_) {
        FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(pixelSize_));
        // HarfBuzz reads the size from the FreeType face only when told it changed.
        hb_ft_font_changed(face->hb);
    }
}

// at() throws for an index out of range, and the -1 of faceFor() becomes a huge one in the cast,
// so callers must deal with -1 first.
FT_FaceRec_* FontSet::ftFace(int face) const {
    return faces_.at(static_cast<std::size_t>(face))->ft;
}

hb_font_t* FontSet::hbFont(int face) const {
    return faces_.at(static_cast<std::size_t>(face))->hb;
}

void FontSet::reportMissing(char32_t codePoint) {
    if (missing_.insert(codePoint).second) {
        engine::log("text: no font holds U+%04X; drawn as a box", static_cast<unsigned>(codePoint));
    }
}
