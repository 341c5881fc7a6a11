/*
 * Holds one program-wide language with its catalogue and fonts, and turns messages into words and
 * words into pictures. use() only notes the choice; the first call that needs words or fonts reads
 * them through loaded(), and later calls share the result until use() is called again. The state
 * has no lock, so calls have to come from one thread at a time.
 */
#include "platform/host/HostText.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/text/LocaleChoice.hpp"

#if defined(LUMI_TEXT_SHAPING)
#include "platform/host/text/FontSet.hpp"
#include "platform/host/text/TextPicture.hpp"
#endif

#include <cmath>
#include <memory>

namespace {

struct State {
    std::string language = "en";
    std::string folder;
    bool loaded = false;
    MessageCatalogue catalogue;
#if defined(LUMI_TEXT_SHAPING)
    std::unique_ptr<FontSet> fonts;
#endif
};

// Built on the first call, so it is ready even for code that runs while other globals are being
// set up.
State& state() {
    static State s;
    return s;
}

// A folder given to use() wins. Without one the platform is asked, and before there is a Director
// the plain relative "text" has to do.
std::string textFolder() {
    State& s = state();
    if (!s.folder.empty()) {
        return s.folder;
    }
    engine::Director* director = engine::Director::peekInstance();
    return director != nullptr ? director->getPlatform().fullPathForAsset("text") : std::string("text");
}

State& loaded() {
    State& s = state();
    if (s.loaded) {
        return s;
    }
    // Set before the reading, so a failure is logged once and not tried again at each call; only
    // use() clears it.
    s.loaded = true;
    const std::string folder = textFolder();
    std::string why;
    if (std::optional<MessageCatalogue> catalogue =
            MessageCatalogue::load(folder + "/catalogues/" + s.language + ".mo", why)) {
        s.catalogue = std::move(*catalogue);
    } else {
        engine::log("text: %s; the words are English", why.c_str());
        // Without this the words of the language used before would stay.
        s.catalogue = MessageCatalogue();
    }
#if defined(LUMI_TEXT_SHAPING)
    s.fonts = FontSet::open(folder + "/fonts", s.language, why);
    if (s.fonts->faceCount() == 0) {
        engine::log("text: %s; the words are drawn in the pixel font", why.c_str());
    }
#endif
    return s;
}

} // namespace

void HostText::use(const std::string& language, const std::string& folder) {
    State& s = state();
    s.language = language.empty() ? "en" : language;
    s.folder = folder;
    s.loaded = false;
    engine::log("text: the grown-up screens speak %s", s.language.c_str());
}

const std::string& HostText::language() {
    return state().language;
}

// Follows the language's name alone and reads no file, so it does not depend on the catalogue
// having loaded.
TextDirection HostText::direction() {
    return LocaleChoice::directionOf(state().language);
}

const MessageCatalogue& HostText::catalogue() {
    return loaded().catalogue;
}

std::string HostText::say(const HostMessage& message) {
    return catalogue().text(message.context, message.id);
}

// The count both picks the form and fills the placeholder: in English, kBreakMore with 5 gives "5
// MORE MINUTES". Other placeholders are not filled here.
std::string HostText::sayCount(const HostMessage& message, unsigned long count) {
    return MessageCatalogue::fill(catalogue().plural(message.context, message.id, message.idPlural, count),
                                  {{"count", std::to_string(count)}});
}

std::string HostText::digitWord(int digit) {
    return catalogue().text(HostWords::kDigitContext, HostWords::digitWord(digit));
}

#if defined(LUMI_TEXT_SHAPING)
std::optional<TextLayout> HostText::layout(const std::string& text, const TextSlot& slot, float density) {
    State& s = loaded();
    if (!s.fonts || s.fonts->faceCount() == 0) {
        return std::nullopt;
    }
    // Zero, a negative density and NaN all fail this comparison and become one pixel a point.
    const float d = density > 0.0f ? density : 1.0f;
    // Text sizes are rounded but never below one pixel, while the slot's sides are rounded down so
    // the layout cannot spill over: 333 points at 1.5 is 499.5, hence 499 pixels.
    const auto pixels = [d](float points) { return std::max(1, static_cast<int>(std::lround(points * d))); };
    return TextLayout::fit(*s.fonts, text, pixels(slot.size), pixels(slot.floor), std::floor(slot.width * d),
                           std::floor(slot.height * d), direction(), s.language);
}
#endif

std::optional<HostText::Picture> HostText::draw(const std::string& text, const TextSlot& slot,
                                                float density) {
#if defined(LUMI_TEXT_SHAPING)
    std::optional<TextLayout> laid = layout(text, slot, density);
    if (!laid) {
        return std::nullopt;
    }
    // A layout exists only if the fonts were loaded and have a face, so the pointer can be
    // followed here without another check.
    const TextPicture drawn = TextPicture::draw(*loaded().fonts, *laid);
    // Text that is too big is still drawn; the caller learns of it from the picture's fits.
    if (!laid->fits()) {
        engine::log("text: \"%s\" does not fit %.0f x %.0f points even at %.0f points", text.c_str(),
                    static_cast<double>(slot.width), static_cast<double>(slot.height),
                    static_cast<double>(slot.floor));
    }
    return Picture{drawn.width(), drawn.height(), drawn.coverage(), laid->pixelSize(), laid->fits()};
#else
    (void)text;
    (void)slot;
    (void)density;
    return std::nullopt;
#endif
}
