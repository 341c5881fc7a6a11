/*
 * Builds one JSON object from the running game: clock, transition, node tree, audio, settings, new
 * log lines, then the registered sections. take() drives it and calls describe(), which walks the
 * scene recursively and lets the registered hooks add fields to each node. The built-in floats go
 * through tidy() on the way in, and a last pass over the finished object, hooks and sections
 * included, replaces text that is not UTF-8.
 */
#include "StateDump.hpp"

#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/SettingsStore.hpp"
#include "engine/services/Utf8Text.hpp"
#include "engine/ui/MenuItem.hpp"
#include "engine/ui/ScrollView.hpp"

#include <cmath>
#include <unordered_set>

namespace runner {

using engine::Utf8Text;

namespace {

StateDump::Json pair(float a, float b) {
    return StateDump::Json::array({StateDump::tidy(a), StateDump::tidy(b)});
}

StateDump::Json storeValue(const engine::SettingsStore::Value& value) {
    return std::visit(
        [](const auto& v) -> StateDump::Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                return StateDump::tidy(v);
            } else {
                return v;
            }
        },
        value);
}

// Node names, picture and sound files, the data folder in the log, the application's sections:
// any of them may hold bytes that are not UTF-8, and the JSON writer refuses those.
void repairText(StateDump::Json& value) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (!Utf8Text::isValid(text)) {
            text = Utf8Text::repaired(text);
        }
    } else if (value.is_array()) {
        for (StateDump::Json& item : value) {
            repairText(item);
        }
    } else if (value.is_object()) {
        auto& object = value.get_ref<StateDump::Json::object_t&>();
        bool keysValid = true;
        // Values are repaired in place whether or not the keys are good, so the rebuild below can
        // move them over finished. Once one key fails, the rest need no check here.
        for (auto& [key, item] : object) {
            keysValid = keysValid && Utf8Text::isValid(key);
            repairText(item);
        }
        if (keysValid) {
            return;
        }
        // Two keys may repair to the same text: the first keeps it, as a JSON object has each once.
        StateDump::Json::object_t repaired;
        repaired.reserve(object.size());
        std::unordered_set<std::string> seen;
        for (auto& [key, item] : object) {
            // For example, "a" followed by byte FF and "a" followed by byte FE both become "a" and
            // U+FFFD; the second is dropped together with its value.
            std::string text = Utf8Text::isValid(key) ? key : Utf8Text::repaired(key);
            if (seen.insert(text).second) {
                repaired.emplace_back(std::move(text), std::move(item));
            }
        }
        value = StateDump::Json(std::move(repaired));
    }
}

} // namespace

double StateDump::tidy(double value) {
    // JSON has no number for infinity or NaN, so both are given as 0.
    if (!std::isfinite(value)) {
        return 0.0;
    }
    // A float 0.1 arrives as 0.10000000149, is scaled to 1000.0000149, rounds to 1000 and leaves
    // as 0.1. A tiny negative such as -0.00003 rounds to -0.0, which the next line turns into 0.0.
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0"
}

void StateDump::addSection(const std::string& name, Section fill) {
    for (auto& [existing, section] : sections_) {
        // Replacing in place keeps the section's position in the dump.
        if (existing == name) {
            section = std::move(fill);
            return;
        }
    }
    sections_.emplace_back(name, std::move(fill));
}

void StateDump::addNodeFields(NodeFields fill) {
    nodeFields_.push_back(std::move(fill));
}

// Keys appear in the order they are first assigned here, so moving a line changes the dump's
// layout. Text is copied as the nodes give it: only take() repairs bytes that are not UTF-8.
StateDump::Json StateDump::describe(const engine::Node& node) const {
    Json out;
    out["type"] = node.typeName();
    out["name"] = node.getName();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        out["picture"] = sprite->getFileName();
    }
    out["x"] = tidy(node.getPositionX());
    out["y"] = tidy(node.getPositionY());
    out["scaleX"] = tidy(node.getScaleX());
    out["scaleY"] = tidy(node.getScaleY());
    out["rotation"] = tidy(node.getRotation());
    out["opacity"] = node.getOpacity();
    out["visible"] = node.isVisible();
    out["tag"] = node.getTag();
    out["z"] = node.getLocalZOrder();
    out["globalZ"] = tidy(node.getGlobalZOrder());
    out["actions"] = node.getNumberOfRunningActions();
    const engine::Rect box = node.getWorldBoundingBox();
    out["box"] =
        Json::array({tidy(box.origin.x), tidy(box.origin.y), tidy(box.size.width), tidy(box.size.height)});

    if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node)) {
        out["enabled"] = item->isEnabled();
    }
    if (const auto* scroll = dynamic_cast<const engine::ScrollView*>(&node)) {
        const engine::Vec2 offset = scroll->getContentOffset();
        out["offset"] = pair(offset.x, offset.y);
        out["viewSize"] = pair(scroll->getViewSize().width, scroll->getViewSize().height);
        out["contentSize"] = pair(scroll->getContentSize().width, scroll->getContentSize().height);
    }
    if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node)) {
        out["active"] = particles->isActive();
        out["particles"] = particles->getParticleCount();
    }
    // Hooks run after the built-in fields and write to the same object, so a hook that uses a name
    // such as "x" replaces that value.
    for (const NodeFields& fill : nodeFields_) {
        fill(node, out);
    }

    Json children = Json::array();
    for (const engine::Node* child : node.getSortedChildren()) {
        children.push_back(describe(*child));
    }
    // Assigned after the hooks, so a value a hook left under this name is replaced.
    out["children"] = std::move(children);
    return out;
}

StateDump::Json StateDump::take(engine::Director& director) {
    Json out;
    out["time"] = tidy(director.getTotalTime());
    out["frame"] = director.getTotalFrames();
    if (const auto& fade = director.transition()) {
        out["transition"] =
            Json{{"kind", "fade"}, {"duration", tidy(fade->duration)}, {"elapsed", tidy(fade->elapsed)}};
    } else {
        out["transition"] = nullptr;
    }
    if (const engine::Scene* scene = director.getRunningScene()) {
        out["scene"] = describe(*scene);
    } else {
        out["scene"] = nullptr;
    }

    engine::AudioEngine& audio = director.getAudio();
    Json effects = Json::array();
    for (const auto& effect : audio.takeNewEffects()) {
        effects.push_back(effect.file);
    }
    Json sound;
    if (audio.getBackgroundMusicFile().empty()) {
        sound["music"] = nullptr;
    } else {
        sound["music"] = audio.getBackgroundMusicFile();
    }
    sound["musicPlaying"] = audio.isBackgroundMusicPlaying();
    sound["musicPaused"] = audio.isBackgroundMusicPaused();
    sound["musicVolume"] = tidy(audio.getBackgroundMusicVolume());
    sound["effectsVolume"] = tidy(audio.getEffectsVolume());
    sound["effects"] = std::move(effects);
    out["audio"] = std::move(sound);

    // The store's keys are unique and sorted already: each is appended, not looked up among those
    // before it (a lookup per key made a store of 100,000 keys take seconds to dump).
    Json store = Json::object();
    // ordered_json keeps an object as a vector of pairs, so this reaches emplace_back, which makes
    // no check for duplicates: a repeated key would be written twice.
    auto& storeEntries = store.get_ref<Json::object_t&>();
    const auto& settings = director.getSettings().entries();
    storeEntries.reserve(settings.size());
    for (const auto& [key, value] : settings) {
        storeEntries.emplace_back(key, storeValue(value));
    }
    out["store"] = std::move(store);

    const std::vector<std::string> fresh = engine::Log::linesFrom(logMark_);
    // Counted after the lines were read, so it can already include newer ones. With the mark at
    // 100, 10 lines read and a count of 112, the mark goes to 110 and the last two wait. With the
    // mark at 0, 1000 lines read and a count of 5000, the gap exceeds 1064 and the mark jumps to
    // 5000.
    const std::size_t end = engine::Log::lineCount();
    // The mark moves by what was read, so a line a worker thread writes meanwhile comes next time.
    // When the log dropped old lines (a very long run between dumps) reading starts at its end.
    logMark_ = end - logMark_ > fresh.size() + 64 ? end : logMark_ + fresh.size();
    Json lines = Json::array();
    for (const std::string& line : fresh) {
        lines.push_back(line);
    }
    out["log"] = std::move(lines);

    // A section named like a built-in key, such as "log", replaces that value where it stands.
    for (const auto& [name, fill] : sections_) {
        out[name] = fill();
    }
    repairText(out);
    return out;
}

} // namespace runner
