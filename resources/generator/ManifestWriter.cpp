#include "ManifestWriter.hpp"

#include "Synth.hpp"

#include <nlohmann/json.hpp>

namespace lumi::assets {

std::string ManifestWriter::text(const std::vector<AssetEntry>& entries,
                                 const std::map<std::string, double>& soundSeconds) {
    using Json = nlohmann::ordered_json;
    Json root;
    root["game"] = "Lumirelle";
    root["designSize"] = {768, 1024};
    Json list = Json::array();
    for (const AssetEntry& e : entries) {
        Json j;
        j["file"] = e.file;
        switch (e.kind) {
        case AssetKind::Picture:
            j["kind"] = "picture";
            j["width"] = e.width;
            j["height"] = e.height;
            j["anchor"] = {e.anchorX, e.anchorY};
            j["clearBorder"] = e.clearBorder;
            break;
        case AssetKind::Sound: {
            j["kind"] = "sound";
            const auto it = soundSeconds.find(e.file);
            j["seconds"] = it == soundSeconds.end() ? 0.0 : it->second;
            j["sampleRate"] = Synth::kRate;
            j["loops"] = e.loops;
            break;
        }
        case AssetKind::Particles:
            j["kind"] = "particles";
            j["texture"] = e.texture;
            j["emitSeconds"] = e.emitSeconds;
            break;
        }
        j["role"] = e.role;
        j["section"] = e.section;
        list.push_back(std::move(j));
    }
    root["count"] = list.size();
    root["assets"] = std::move(list);
    return root.dump(2) + "\n";
}

} // namespace lumi::assets
