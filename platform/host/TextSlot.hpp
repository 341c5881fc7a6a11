#pragma once
// The room a grown-up text has on its dialog, in points: the box its picture must stay inside, the
// size it is set at and the smallest it may be stepped down to (still read at arm's length on a
// tablet) when a long translation would not fit at its size even wrapped.

struct TextSlot {
    float width = 0.0f;
    float height = 0.0f;
    float size = 0.0f;
    float floor = 0.0f;

    /// A dialog panel's title: the band above its first button, clear of a corner close button.
    static constexpr TextSlot panelTitle(float panelWidth, float inset) {
        return {panelWidth - 2.0f * inset, 100.0f, 44.0f, 22.0f};
    }
    /// The line under a panel's title.
    static constexpr TextSlot panelSubtitle(float panelWidth) {
        return {panelWidth - 80.0f, 60.0f, 32.0f, 20.0f};
    }
    /// A button's label: the button less its icon and a little margin.
    static constexpr TextSlot buttonLabel(float buttonWidth, float buttonHeight) {
        return {buttonWidth - buttonHeight * 1.2f, buttonHeight - 20.0f, 44.0f, 22.0f};
    }
    /// The gate's instruction or question, between its title and its keypad.
    static constexpr TextSlot gateInstruction() { return {640.0f, 164.0f, 40.0f, 22.0f}; }
    /// A line of plain words on a page of the grown-ups' corner (what the game keeps, about it).
    static constexpr TextSlot cornerLine() { return {620.0f, 140.0f, 32.0f, 20.0f}; }
    /// The break card's title, over its picture.
    static constexpr TextSlot breakTitle() { return {640.0f, 120.0f, 52.0f, 26.0f}; }
    /// A notice in a panel of its own (a share that failed).
    static constexpr TextSlot notice() { return {520.0f, 200.0f, 40.0f, 22.0f}; }
};
