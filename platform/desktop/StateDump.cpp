/*
 * Builds a JSON picture of the running program for scripts to inspect: the clock, a running fade,
 * the node tree, sound, stored settings, new log lines and whatever sections the application
 * registered. take() is the entry point and calls describe() on the running scene, which then
 * calls itself for each child. Callbacks added through addNodeFields() and addSection() run during
 * a dump, so what they capture has to live as long as this object is used. Taking a dump changes
 * state, because logMark_ moves past the log lines it delivered.
 */
#include "StateDump.hpp"

#include "engine/Director.hpp"
#include "engine/Log.hpp"
#include "engine/MenuItem.hpp"
#include "engine/Node.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/Scene.hpp"
#include "engine/ScrollView.hpp"
#include "engine/Sprite.hpp"

#include <cmath>

namespace runner {

namespace {

StateDump::Json pair(float a, float b) {
    return StateDump::Json::array({StateDump::tidy(a), StateDump::tidy(b)});
}

} // namespace

double StateDump::tidy(double value) {
    if (!std::isfinite(value)) {
        return 0.0;
    }
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0"
}

// A name already present has its callback replaced and keeps its place, so registering twice does
// not run two callbacks for one key.
void StateDump::addSection(const std::string& name, Section fill) {
    for (auto& [existing, section] : sections_) {
        if (existing == name) {
            section = std::move(fill);
            return;
        }
    }
    sections_.emplace_back(name, std::move(fill));
}

// Unlike sections these have no name, so adding the same callback twice runs it twice for each
// node.
void StateDump::addNodeFields(NodeFields fill) {
    nodeFields_.push_back(std::move(fill));
}

StateDump::Json StateDump::describe(const engine::Node& node) const {
    Json out;
    out["type"] = node.typeName();
    out["name"] = node.getName();
    // The casts add fields that exist for certain node types only; a reader of the dump has to
    // expect them to be absent elsewhere.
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
    // Runs after the built-in fields, so a callback can override one of them, but before
    // "children" is set, which therefore cannot be replaced from here.
    for (const NodeFields& fill : nodeFields_) {
        fill(node, out);
    }

    Json children = Json::array();
    for (const engine::Node* child : node.getSortedChildren()) {
        children.push_back(describe(*child));
    }
    out["children"] = std::move(children);
    return out;
}

// Keys with nothing to show, such as "transition" or "scene", are written as null rather than left
// out, so a script can rely on finding them.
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
    // This call is not a plain query: judging by its use, the effects are taken from the audio
    // engine for this dump, so take() should run only when a dump is wanted.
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

    Json store = Json::object();
    for (const auto& [key, value] : director.getSettings().entries()) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // A float is widened to double for JSON, where 0.1f would show as 0.10000000149;
                // tidy() brings it back to 0.1. Other value types are stored as they are.
                if constexpr (std::is_same_v<T, float>) {
                    store[key] = tidy(v);
                } else {
                    store[key] = v;
                }
            },
            value);
    }
    out["store"] = std::move(store);

    const std::vector<std::string> fresh = engine::Log::linesFrom(logMark_);
    // Counted after the lines were read, so it can lie beyond them. With the mark at 100, 20 fresh
    // lines and a count of 123, the gap of 23 is within 20 + 64 and the mark becomes 120. With a
    // count of 5000 the gap is far too wide and the mark jumps to 5000.
    const std::size_t end = engine::Log::lineCount();
    // The mark moves by what was read, so a line a worker thread writes meanwhile comes next time.
    // When the log dropped old lines (a very long run between dumps) reading starts at its end.
    logMark_ = end - logMark_ > fresh.size() + 64 ? end : logMark_ + fresh.size();
    Json lines = Json::array();
    for (const std::string& line : fresh) {
        lines.push_back(line);
    }
    out["log"] = std::move(lines);

    // Filled last, so a line logged by one of these callbacks appears in the next dump, and a
    // section named like a built-in key replaces it.
    for (const auto& [name, fill] : sections_) {
        out[name] = fill();
    }
    return out;
}

} // namespace runner
