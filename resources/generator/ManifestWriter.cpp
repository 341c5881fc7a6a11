/*
 * Turns the asset list into the manifest's JSON text. text() walks the entries in order, writes
 * the fields that fit each kind, and has twinEntry() add a further entry for each picture density
 * other than 1. ordered_json keeps keys as inserted, so the order of the assignments is the order
 * in the file, and equal input gives equal text.
 */
#include "ManifestWriter.hpp"

#include "Synth.hpp"

#include <nlohmann/json.hpp>

namespace lumi::assets {

namespace {

/// The entry of `e` drawn at `density`: its own file, its size in pixels, and the density-1
/// picture it stands for.
nlohmann::ordered_json twinEntry(const AssetEntry& e, int density) {
    nlohmann::ordered_json j;
    j["file"] = e.fileAt(density);
    j["kind"] = "picture";
    // Pixels grow with the density while the anchor stays as it is: a 100 by 40 picture is listed
    // as 200 by 80 at density 2.
    j["width"] = e.width * density;
    j["height"] = e.height * density;
    j["anchor"] = {e.anchorX, e.anchorY};
    j["clearBorder"] = e.clearBorder;
    j["density"] = density;
    j["densityOf"] = e.file;
    j["role"] = e.role;
    j["section"] = e.section;
    return j;
}

} // namespace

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
        case AssetKind::Picture: {
            j["kind"] = "picture";
            j["width"] = e.width;
            j["height"] = e.height;
            j["anchor"] = {e.anchorX, e.anchorY};
            j["clearBorder"] = e.clearBorder;
            j["density"] = 1;
            Json densities = Json::array();
            for (int density : kPictureDensities) {
                densities.push_back(density);
            }
            j["densities"] = std::move(densities);
            break;
        }
        case AssetKind::Sound: {
            j["kind"] = "sound";
            const auto it = soundSeconds.find(e.file);
            // A sound without a measured length is listed with 0 seconds instead of stopping the
            // run.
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
        // Set after the switch so that these two close the entry for every kind.
        j["role"] = e.role;
        j["section"] = e.section;
        list.push_back(std::move(j));
        if (e.kind == AssetKind::Picture) {
            for (int density : kPictureDensities) {
                if (density != 1) {
                    list.push_back(twinEntry(e, density));
                }
            }
        }
    }
    // Read before the list is moved away, which would leave nothing to count. Twins count too: one
    // picture at densities 1 and 2 plus one sound make 3.
    root["count"] = list.size();
    root["assets"] = std::move(list);
    return root.dump(2) + "\n";
}

} // namespace lumi::assets
