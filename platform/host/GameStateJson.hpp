#pragma once
// The game's shared state for the automation dump's "game" section: the globals, the item
// counters and the bridge's pacing count, keys in a fixed order.

#include <nlohmann/json.hpp>

nlohmann::ordered_json gameStateJson();
