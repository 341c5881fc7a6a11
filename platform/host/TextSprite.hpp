#pragma once
// A line or a few lines of words painted in the host's pixel font, for the grown-up who reads a
// desktop overlay. It keeps the words it shows, so automation can read them in the state dump
// (field "text") as a person reads them on the screen.

#include "engine/scene/Sprite.hpp"
#include "platform/host/TextSlot.hpp"

#include <string>

class TextSprite : public engine::Sprite {
public:
    /// `text` at `scale` points a font pixel, broken into centred lines at most `maxWidth` points wide,
    /// painted at the screen's density.
    static TextSprite* create(const std::string& text, int scale, float maxWidth, unsigned rgb);
    bool initText(const std::string& text, int scale, float maxWidth, unsigned rgb);
    /// `text` laid out to fit `slot` in the grown-up screens' fonts.
    static TextSprite* create(const std::string& text, const TextSlot& slot, unsigned rgb);
    bool initInSlot(const std::string& text, const TextSlot& slot, unsigned rgb);
    const char* typeName() const override { return "text"; }

    const std::string& text() const { return text_; }

private:
    std::string text_;
};
