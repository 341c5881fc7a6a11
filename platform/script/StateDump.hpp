#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Director;
class Node;
} // namespace engine

namespace runner {

/// The automation dump: the whole visible state as one JSON object, keys in a fixed order.
///
///   {"time", "frame", "transition", "scene", "audio", "store", "log", then registered sections}
///
/// Each node: {"type", "name", "picture", "x", "y", "scaleX", "scaleY", "rotation", "opacity",
/// "visible", "tag", "z", "globalZ", "actions", "box": [x, y, w, h] on screen, ...extras,
/// "children"}; menu items add "enabled", scroll views "offset", "viewSize" and "contentSize",
/// particle systems "active" and "particles". "effects" and "log" hold what happened since the
/// previous dump.
///
/// The game extends it through two hooks, registered once when it starts (see Runner.hpp):
///   dump.addSection("game", [] { return Json{{"curr_level_no", curr_level_no}}; });
///   dump.addNodeFields([](const engine::Node& node, Json& out) {
///       if (auto* spa = dynamic_cast<const spa_View*>(&node)) { out["activeTool"] = spa->activeTool; }
///   });
class StateDump {
public:
    using Json = nlohmann::ordered_json;
    using Section = std::function<Json()>;
    using NodeFields = std::function<void(const engine::Node& node, Json& out)>;

    /// A top-level section filled on every dump, after the built-in ones; a second registration
    /// under the same name replaces the first.
    void addSection(const std::string& name, Section fill);
    /// Called for every node of the tree; adds fields before "children".
    void addNodeFields(NodeFields fill);

    /// The state now. Moves the "since the last dump" marks of effects and log lines. Every string
    /// and key in it is UTF-8 (bytes that are not become U+FFFD), so dump() of it never throws.
    /// Costs time in proportion to what it holds.
    Json take(engine::Director& director);
    /// One node and its subtree.
    Json describe(const engine::Node& node) const;

    /// Rounds to 1e-4 so floats print as 0.1, not 0.10000000149011612.
    static double tidy(double value);
    /// The engine's positions, scales and volumes are floats.
    static double tidy(float value) { return tidy(static_cast<double>(value)); }

private:
    std::vector<std::pair<std::string, Section>> sections_;
    std::vector<NodeFields> nodeFields_;
    std::size_t logMark_ = 0;
};

} // namespace runner
