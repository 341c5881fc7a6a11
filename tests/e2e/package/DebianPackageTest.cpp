// The Debian package: cpack builds it from this build into a temporary folder (never into the
// build folder other tests read), its control fields and file list are read with dpkg-deb, and it
// is unpacked, not installed, so the machine is left as it was; the unpacked program is then played
// headless on the resources that came in the package.

#include "BoundedProcess.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef LUMI_CPACK_COMMAND
#define LUMI_CPACK_COMMAND "cpack"
#endif

namespace {

namespace fs = std::filesystem;
using e2e::BoundedProcess;
using namespace std::chrono_literals;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The fields of a control file; a continuation line (one that starts with a space) belongs to
// the field above it, joined with a newline.
std::map<std::string, std::string> controlFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        if (line[0] == ' ' && !last.empty()) {
            fields[last] += "\n" + line;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        last = line.substr(0, colon);
        fields[last] = trimmed(line.substr(colon + 1));
    }
    return fields;
}

// The package names of a Depends line: "libc6 (>= 2.34), libsdl2-2.0-0 (>= 2.0.12)" gives each
// name with what follows it ("(>= 2.34)"); every alternative of an "a | b" item counts.
std::map<std::string, std::string> dependedOn(const std::string& depends) {
    std::map<std::string, std::string> names;
    std::istringstream items(depends);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::istringstream alternatives(item);
        std::string alternative;
        while (std::getline(alternatives, alternative, '|')) {
            alternative = trimmed(alternative);
            const std::size_t end = alternative.find_first_of(" (");
            names[alternative.substr(0, end)] =
                end == std::string::npos ? "" : trimmed(alternative.substr(end));
        }
    }
    return names;
}

struct PackedFile {
    std::string mode;
    std::string owner;
};

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "lumirelle-package-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem_ = "no temporary folder";
            return;
        }
        folder_ = pattern;
        const fs::path out = folder_ / "out";
        fs::create_directories(out);
        // -B keeps cpack's staging tree and the package in our own folder. Under Ninja cpack
        // builds nothing first; in the build folder it only rewrites install_manifest.txt, as
        // `cmake --install` does, and no test reads that.
        const auto cpack =
            BoundedProcess::run({LUMI_CPACK_COMMAND, "-G", "DEB", "-B", out.string(), "--config",
                                 std::string(LUMI_BINARY_DIR) + "/CPackConfig.cmake"},
                                folder_.string(), 300s);
        if (cpack.exitCode != 0) {
            problem_ =
                std::string(cpack.killed ? "cpack still ran after five minutes:\n" : "cpack failed:\n") +
                cpack.out + cpack.err;
            return;
        }
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".deb") {
                debs_.push_back(entry.path());
            }
        }
        if (debs_.size() != 1) {
            problem_ = std::to_string(debs_.size()) + " .deb files instead of one:\n" + cpack.out;
            return;
        }
        const auto fields = BoundedProcess::run({"dpkg-deb", "--field", deb().string()}, folder_, 60s);
        const auto contents = BoundedProcess::run({"dpkg-deb", "--contents", deb().string()}, folder_, 60s);
        const auto unpack =
            BoundedProcess::run({"dpkg-deb", "--extract", deb().string(), root().string()}, folder_, 60s);
        for (const auto* step : {&fields, &contents, &unpack}) {
            if (step->exitCode != 0) {
                problem_ = "dpkg-deb failed:\n" + step->err;
                return;
            }
        }
        fields_ = controlFields(fields.out);
        // "-rwxr-xr-x root/root 1234 2026-12-25 03:44 ./usr/share/lumirelle/resources/tap button.mp3"
        std::istringstream lines(contents.out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string mode, owner, size, date, time, path;
            if (words >> mode >> owner >> size >> date >> time && std::getline(words >> std::ws, path)) {
                files_[path.substr(path.rfind("./", 0) == 0 ? 2 : 0)] = {mode, owner};
            }
        }
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!folder_.empty()) {
            fs::remove_all(folder_, ignored);
        }
    }

    void SetUp() override { ASSERT_EQ(problem_, ""); }

    static fs::path deb() { return debs_.front(); }
    static fs::path root() { return folder_ / "root"; }
    static fs::path program() { return root() / "usr/bin/lumirelle"; }
    static std::string field(const std::string& name) {
        return fields_.count(name) != 0 ? fields_.at(name) : std::string();
    }

public:
    // The parts of the one test below; a failed assertion ends its own part only.
    void controlFieldsNameTheGameForThisMachine();
    void dependsNamesThePackageOfEveryLibraryTheProgramLoads();
    void filesLieUnderUsrOwnedByRoot();
    void unpackedProgramPlaysToTheHomeScreen();

protected:
    static fs::path folder_;
    static std::string problem_;
    static std::vector<fs::path> debs_;
    static std::map<std::string, std::string> fields_;
    static std::map<std::string, PackedFile> files_;
};

fs::path DebianPackage::folder_;
std::string DebianPackage::problem_;
std::vector<fs::path> DebianPackage::debs_;
std::map<std::string, std::string> DebianPackage::fields_;
std::map<std::string, PackedFile> DebianPackage::files_;

void DebianPackage::controlFieldsNameTheGameForThisMachine() {
    const auto architecture = BoundedProcess::run({"dpkg", "--print-architecture"}, folder_, 60s);
    ASSERT_EQ(architecture.exitCode, 0) << architecture.err;
    const std::string arch = trimmed(architecture.out);
    EXPECT_EQ(field("Package"), "lumirelle");
    EXPECT_EQ(field("Version"), "0.1.0");
    EXPECT_EQ(field("Architecture"), arch);
    EXPECT_EQ(deb().filename().string(), "lumirelle_0.1.0_" + arch + ".deb");
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Priority"), "optional");
    EXPECT_EQ(field("Homepage"), "https://lumirelle.example/apps");
    EXPECT_TRUE(std::regex_match(field("Maintainer"), std::regex(R"([^<>]+ <[^<>@ ]+@[^<>@ ]+>)")))
        << field("Maintainer");

    // A one-line summary, then a long description whose lines start with a space and whose
    // paragraphs are parted by " ." lines, as apt shows them.
    const std::string description = field("Description");
    const std::size_t newline = description.find('\n');
    EXPECT_EQ(description.substr(0, newline), "salon game for young children");
    ASSERT_NE(newline, std::string::npos) << "no long description";
    std::istringstream lines(description.substr(newline + 1));
    std::string line;
    int lineCount = 0;
    int breaks = 0;
    while (std::getline(lines, line)) {
        ++lineCount;
        breaks += line == " ." ? 1 : 0;
        EXPECT_TRUE(line.size() > 1 && line[0] == ' ') << "'" << line << "'";
        EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_GE(lineCount, 4);
    EXPECT_EQ(breaks, 1) << description;
}

void DebianPackage::dependsNamesThePackageOfEveryLibraryTheProgramLoads() {
    const auto depends = dependedOn(field("Depends"));
    // SDL and the picture codec's libraries by their Debian names, each at least the version it
    // was built against. Pictures are decoded by libpng and libtiff themselves, so SDL_image is
    // not loaded at all.
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libpng16-16", "libtiff6"}) {
        ASSERT_EQ(depends.count(library), 1u) << library << " missing from Depends: " << field("Depends");
        EXPECT_EQ(depends.at(library).rfind("(>= ", 0), 0u) << library << " " << depends.at(library);
    }
    EXPECT_EQ(depends.count("libsdl2-image-2.0-0"), 0u) << field("Depends");
    for (const auto& [name, version] : depends) {
        EXPECT_EQ(name.find("-dev"), std::string::npos) << name << " is a build-time package";
    }

    // Every shared library the unpacked program names is owned, on this machine, by a package
    // the Depends line names.
    const auto dynamic =
        BoundedProcess::run({"readelf", "--dynamic", "--wide", program().string()}, folder_, 60s);
    ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err;
    std::vector<std::string> needed;
    const std::regex neededLine(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (std::sregex_iterator it(dynamic.out.begin(), dynamic.out.end(), neededLine), end; it != end; ++it) {
        needed.push_back((*it)[1]);
    }
    EXPECT_GE(needed.size(), 4u) << dynamic.out;
    for (const std::string& library : needed) {
        const auto owner = BoundedProcess::run({"dpkg-query", "--search", "*/" + library}, folder_, 60s);
        ASSERT_EQ(owner.exitCode, 0) << library << ": " << owner.err;
        // "libsdl2-2.0-0:amd64: /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0", one line a path.
        bool covered = false;
        std::istringstream lines(owner.out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream packages(line.substr(0, line.find(": ")));
            std::string package;
            while (std::getline(packages, package, ',')) {
                package = trimmed(package);
                covered = covered || depends.count(package.substr(0, package.find(':'))) == 1;
            }
        }
        EXPECT_TRUE(covered) << library << " comes from " << owner.out
                             << "which Depends does not name: " << field("Depends");
    }
}

void DebianPackage::filesLieUnderUsrOwnedByRoot() {
    struct Expected {
        const char* path;
        const char* mode;
    };
    const Expected expected[] = {
        {"usr/bin/lumirelle", "-rwxr-xr-x"},
        {"usr/share/applications/org.lumirelle.Lumirelle.desktop", "-rw-r--r--"},
        {"usr/share/metainfo/org.lumirelle.Lumirelle.metainfo.xml", "-rw-r--r--"},
        {"usr/share/icons/hicolor/96x96/apps/org.lumirelle.Lumirelle.png", "-rw-r--r--"},
        {"usr/share/man/man6/lumirelle.6", "-rw-r--r--"},
        {"usr/share/lumirelle/resources/manifest.json", "-rw-r--r--"},
    };
    for (const Expected& file : expected) {
        ASSERT_EQ(files_.count(file.path), 1u) << file.path << " is not in the package";
        EXPECT_EQ(files_.at(file.path).mode, file.mode) << file.path;
    }
    for (const auto& [path, file] : files_) {
        EXPECT_TRUE(path == "" || path == "usr/" || path.rfind("usr/", 0) == 0) << path << " is outside /usr";
        EXPECT_EQ(file.owner, "root/root") << path;
    }

    // Every picture, sound and particle definition the manifest names came along.
    const auto manifest = nlohmann::json::parse(
        readFile(root() / "usr/share/lumirelle/resources/manifest.json"), nullptr, false);
    ASSERT_TRUE(!manifest.is_discarded() && manifest.contains("assets") && manifest["assets"].is_array());
    EXPECT_GT(manifest["assets"].size(), 100u);
    for (const auto& asset : manifest["assets"]) {
        const std::string file = asset.value("file", "");
        EXPECT_EQ(files_.count("usr/share/lumirelle/resources/" + file), 1u)
            << file << " is not in the package";
    }

    // Players get the program without its debugging sections.
    const auto sections =
        BoundedProcess::run({"readelf", "--section-headers", "--wide", program().string()}, folder_, 60s);
    ASSERT_EQ(sections.exitCode, 0) << sections.err;
    EXPECT_NE(sections.out.find(".text"), std::string::npos);
    EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos) << "the packaged program is not stripped";
}

void DebianPackage::unpackedProgramPlaysToTheHomeScreen() {
    const fs::path script = folder_ / "home.script";
    const fs::path log = folder_ / "log.txt";
    {
        std::ofstream out(script);
        out << "wait 8\ndump -\nquit\n";
    }
    const auto run = BoundedProcess::run({program().string(), "--headless", "--script", script.string(),
                                          "--data-dir", (folder_ / "data").string(), "--log", log.string()},
                                         folder_, 120s);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.killed) << "still running after two minutes";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // With no --assets it found the resources beside its own bin/ folder, all of them.
    const std::string logText = readFile(log);
    const std::string resources = fs::weakly_canonical(root() / "usr/share/lumirelle/resources").string();
    EXPECT_NE(logText.find("assets " + resources + ","), std::string::npos) << logText.substr(0, 300);
    EXPECT_EQ(logText.find("missing asset"), std::string::npos) << logText;

    const auto state = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << run.out.substr(0, 200);
    bool home = false;
    for (const auto& child : state["scene"]["children"]) {
        home = home || child.value("name", "") == "Main_Screen";
    }
    EXPECT_TRUE(home) << "no home screen eight seconds in: " << run.out.substr(0, 300);
}

// One test, so that the package is built once a run: ctest starts every test in a process of its
// own, and cpack spends most of its ten-odd seconds asking `file` about each of the ~480 files.
TEST_F(DebianPackage, DescribesHoldsAndPlaysTheGame) {
    const std::pair<const char*, void (DebianPackage::*)()> parts[] = {
        {"control fields", &DebianPackage::controlFieldsNameTheGameForThisMachine},
        {"Depends", &DebianPackage::dependsNamesThePackageOfEveryLibraryTheProgramLoads},
        {"files", &DebianPackage::filesLieUnderUsrOwnedByRoot},
        {"unpacked and played", &DebianPackage::unpackedProgramPlaysToTheHomeScreen},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        (this->*part)();
    }
}

} // namespace
