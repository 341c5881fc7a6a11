#pragma once
// The pictures of the host overlays, painted in memory (they are the host's, not the game's
// assets). Every function returns a new autoreleased texture, painted at density() and of the size
// in points it is asked for (whole points), so a sprite showing it stands as large at every density
// and as sharp as the game's pictures beside it.

#include "engine/scene/Texture.hpp"
#include "platform/host/HostWords.hpp"
#include "platform/host/TextSlot.hpp"

#include <string>
#include <vector>

class OverlayPictures {
public:
    enum class Icon { None, Star, Clock, Cross, Tick, Door };

    /// The pixels a point the pictures are painted at: the texture cache's, which the game's own
    /// pictures are read at (1 with no engine running). A picture keeps the density it was made at.
    static float density();

    /// The house interstitial: a full-screen advert for the game itself.
    static engine::Texture* houseInterstitial(float width, float height);
    /// A large round close button.
    static engine::Texture* closeButton(float diameter);
    /// The house banner strip.
    static engine::Texture* houseBanner(float width, float height);
    /// Half-transparent dark cover behind a dialog.
    static engine::Texture* veil(float width, float height);
    /// A rounded white dialog with `title` (and an optional second line) near its top, the title
    /// kept `titleInset` points from either side.
    static engine::Texture* dialogPanel(float width, float height, const std::string& title,
                                        const std::string& subtitle,
                                        float titleInset = HostWords::kTitleInset);
    /// A large coloured button with an icon on the left (on the right in a right-to-left language)
    /// and a label.
    static engine::Texture* button(float width, float height, Icon icon, const std::string& label,
                                   unsigned rgb);
    /// A ring with a bright head, turned by the loading overlay.
    static engine::Texture* spinner(float diameter);
    /// `rgb` a little darker (a pressed button), each channel on its own.
    static unsigned darker(unsigned rgb);
    /// A blank rounded keypad key (what it stands for is drawn over it).
    static engine::Texture* keypadKey(float width, float height, unsigned rgb);
    /// `groups` groups of `perGroup` empty rounded boxes in a row, `width` x `height` each, `gap`
    /// apart within a group and `groupGap` between groups: where the digits of the answers go, one
    /// group an answer. They look the same whatever is tapped into them.
    static engine::Texture* answerBoxes(int groups, int perGroup, float width, float height, float gap,
                                        float groupGap);
    /// A round clock face in soft colours, its hands at ten to two: "wait a while", with nothing in
    /// it that could frighten a child.
    static engine::Texture* calmClock(float diameter);
    /// The ring that fills while a finger holds the grown-ups' corner: `fraction` (0 to 1) of it
    /// drawn strong, clockwise from the top, the rest faint.
    static engine::Texture* holdRing(float fraction, float diameter);
    /// The break card's picture: a night sky, a moon and a sleeping face, calm colours only.
    static engine::Texture* sleepingPicture(float width, float height);
    /// A small rounded card with a folder struck through: a share that could not be kept.
    static engine::Texture* crossedOutFolder(float width, float height);
    /// Lines of block text at `scale` points a font pixel, centred, `text` broken at spaces so no line is
    /// wider than `maxWidth` (a single longer word stands on a line of its own).
    static engine::Texture* words(const std::string& text, int scale, float maxWidth, unsigned rgb);
    /// `text` laid out to fit `slot` (see HostText), centred.
    static engine::Texture* words(const std::string& text, const TextSlot& slot, unsigned rgb);
    /// The lines words() draws `text` in.
    static std::vector<std::string> wrapWords(const std::string& text, int scale, float maxWidth);
};
