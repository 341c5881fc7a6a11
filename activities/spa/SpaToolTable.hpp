#pragma once
// The twelve treatment tools of the spa tray, numbered 1 to 12 in tray order (the number in the
// icon picture "Spa_penal_tool_1_%d.png" and the tool picture "use_tool_%d.png"), and the six tray
// pages they lie on. Points are design points in the page layer's own coordinates.

#include "engine/scene/Geometry.hpp"

class SpaToolTable {
public:
    static constexpr int kToolCount = 12;
    static constexpr int kPageCount = 6;
    /// The piece of tool 8 that is not `useTool[8]` counts as this tool number while in hand.
    static constexpr int kSecondPad = 100;

    enum class Kind {
        Mask,          ///< 1, 3, 7: rubs a face mask on
        Shower,        ///< 2, 4, 9: washes the mask off
        Steamer,       ///< 5: steams the first water drops away
        Pimple,        ///< 6: takes the pimples off
        EyePad,        ///< 8: two pads, picked up by the pieces themselves
        Plucker,       ///< 10: plucks the eyebrows
        ShadowRemover, ///< 11: fades the under-eye shadows
        Dryer,         ///< 12: dries the second water drops away
    };

    struct Tool {
        Kind kind;
        int page; ///< 1 to 6
        engine::Vec2 icon;
        /// Whether the tool picture rests next to its icon; the others are parked while unused.
        bool restsInTray;
        engine::Vec2 traySpot;
        /// Mask tools: the mask picture the icon puts on the face, and where the mask stands.
        const char* maskPicture;
        engine::Vec2 maskPoint;
        /// Shower tools: the dirt patch (1 or 2) washed with the mask; 0 for none.
        int dirt;
    };

    /// Tool `n`, 1 to 12 (anything else gives tool 1's entry; callers loop over 1..12).
    static const Tool& tool(int n);
    /// Whether tool `n` lies on the page shown at `pageIndex` (page number - 1).
    static bool isOnPage(int n, int pageIndex) { return tool(n).page == pageIndex + 1; }
    /// The tray spots of the two eye pads on page 4.
    static constexpr engine::Vec2 kFirstPadSpot{366.0f, 100.0f};
    static constexpr engine::Vec2 kSecondPadSpot{430.0f, 100.0f};
};
