#pragma once
// The grown-up screens' language and the pictures of their words: the catalogue of the language in
// use, the fonts that language is drawn with, and each text laid out to fit its slot at the
// screen's density. One for the whole program, as there is one family in front of it. Until a
// host chooses, the language is English and the words and fonts are read from the "text" folder
// of the platform's assets.

#include "platform/host/HostWords.hpp"
#include "platform/host/TextSlot.hpp"
#include "platform/host/text/MessageCatalogue.hpp"
#include "platform/host/text/TextLayout.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HostText {
public:
    struct Picture {
        int width = 0;  ///< pixels
        int height = 0; ///< pixels
        std::vector<std::uint8_t> coverage;
        int pixelSize = 0;
        bool fits = true;
    };

    /// Uses `language` (a shipped catalogue's name, or the pseudo-language) with the words and
    /// fonts in `folder` ("" for the platform's assets' "text" folder). A catalogue that cannot be
    /// read is logged and its language drawn in English.
    static void use(const std::string& language, const std::string& folder = "");
    static const std::string& language();
    static TextDirection direction();
    static const MessageCatalogue& catalogue();

    static std::string say(const HostMessage& message);
    /// A message with a plural (`message.idPlural`) in the form for `count`, {count} filled in.
    static std::string sayCount(const HostMessage& message, unsigned long count);
    /// A digit's number word in the language in use.
    static std::string digitWord(int digit);

    /// `text` laid out in `slot` at `density` pixels a point: at the slot's size, wrapped, stepped
    /// down towards its floor until it fits. Nothing where this build has no text stack or no font
    /// could be read (the caller draws its pixel font instead).
    static std::optional<Picture> draw(const std::string& text, const TextSlot& slot, float density);
#if defined(LUMI_TEXT_SHAPING)
    /// The layout draw() would make, for checking how it fits.
    static std::optional<TextLayout> layout(const std::string& text, const TextSlot& slot, float density);
#endif
};
