#pragma once
// What the game adds to the automation's state dump, the same from every host: the game's own
// section (GameStateJson) and, on each node, a screen layer's flags and counters and the words a
// painted text shows (the parental gate's instruction).

#include "platform/script/StateDump.hpp"

class GameDump {
public:
    static void addSections(runner::StateDump& dump);
};
