// The Debian packages: scripts/debian-package.sh builds the program's package and the data
// package from this build into a temporary folder (never into the build folder other tests read),
// lintian judges both as Debian's archive would, their control fields and file lists are read with
// dpkg-deb, and they are unpacked, not installed, so the machine is left as it was; the unpacked
// program is then played headless on the pictures and sounds that came in the data package.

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
#include <zlib.h>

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

// The text of a gzip file; "" when it is not one.
std::string gunzipped(const fs::path& path) {
    gzFile in = gzopen(path.c_str(), "rb");
    if (in == nullptr) {
        return "";
    }
    std::string text;
    char chunk[4096];
    int got = 0;
    while ((got = gzread(in, chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    gzclose(in);
    return got < 0 ? "" : text;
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

/// One .deb as dpkg-deb reads it.
struct Package {
    fs::path deb;
    std::map<std::string, std::string> fields;
    std::map<std::string, PackedFile> files;

    std::string field(const std::string& name) const {
        return fields.count(name) != 0 ? fields.at(name) : std::string();
    }
};

class DebianPackages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "lumirelle-package-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem_ = "no temporary folder";
            return;
        }
        folder_ = pattern;
        const fs::path out = folder_ / "out";
        const auto made = BoundedProcess::run(
            {std::string(LUMI_SOURCE_DIR) + "/scripts/debian-package.sh", LUMI_BINARY_DIR, out.string()},
            folder_.string(), 300s);
        if (made.exitCode != 0) {
            problem_ = std::string(made.killed ? "the packaging still ran after five minutes:\n"
                                               : "the packaging failed:\n") +
                       made.out + made.err;
            return;
        }
        std::vector<fs::path> debs;
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".deb") {
                debs.push_back(entry.path());
            }
        }
        if (debs.size() != 2) {
            problem_ = std::to_string(debs.size()) + " .deb files instead of two:\n" + made.out;
            return;
        }
        for (const fs::path& deb : debs) {
            const auto fields = BoundedProcess::run({"dpkg-deb", "--field", deb.string()}, folder_, 60s);
            const auto contents = BoundedProcess::run({"dpkg-deb", "--contents", deb.string()}, folder_, 60s);
            // Both unpack into one tree, as installing both would lay them out.
            const auto unpack =
                BoundedProcess::run({"dpkg-deb", "--extract", deb.string(), root().string()}, folder_, 60s);
            for (const auto* step : {&fields, &contents, &unpack}) {
                if (step->exitCode != 0) {
                    problem_ = "dpkg-deb failed:\n" + step->err;
                    return;
                }
            }
            Package package;
            package.deb = deb;
            package.fields = controlFields(fields.out);
            // "-rwxr-xr-x root/root 1234 2026-12-25 03:44 ./usr/share/lumirelle/resources/tap button.mp3"
            std::istringstream lines(contents.out);
            std::string line;
            while (std::getline(lines, line)) {
                std::istringstream words(line);
                std::string mode, owner, size, date, time, path;
                if (words >> mode >> owner >> size >> date >> time && std::getline(words >> std::ws, path)) {
                    package.files[path.substr(path.rfind("./", 0) == 0 ? 2 : 0)] = {mode, owner};
                }
            }
            packages_[package.field("Package")] = package;
        }
        if (packages_.count("lumirelle") == 0 || packages_.count("lumirelle-data") == 0) {
            problem_ = "the packages are not lumirelle and lumirelle-data: " + debs[0].string() + ", " +
                       debs[1].string();
        }
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!folder_.empty()) {
            fs::remove_all(folder_, ignored);
        }
    }

    void SetUp() override { ASSERT_EQ(problem_, ""); }

    static const Package& game() { return packages_.at("lumirelle"); }
    static const Package& data() { return packages_.at("lumirelle-data"); }
    static fs::path root() { return folder_ / "root"; }
    static fs::path program() { return root() / "usr/games/lumirelle"; }

public:
    // The parts of the one test below; a failed assertion ends its own part only.
    void lintianFindsNothingToSay();
    void controlFieldsNameTheGameForThisMachine();
    void theDataPackageIsTheSameForEveryProcessor();
    void dependsNamesThePackageOfEveryLibraryTheProgramLoads();
    void filesLieWhereDebianPutsThemOwnedByRoot();
    void unpackedProgramPlaysToTheHomeScreen();

protected:
    static fs::path folder_;
    static std::string problem_;
    static std::map<std::string, Package> packages_;
};

fs::path DebianPackages::folder_;
std::string DebianPackages::problem_;
std::map<std::string, Package> DebianPackages::packages_;

void DebianPackages::lintianFindsNothingToSay() {
    // Every tag lintian knows, the pedantic and informational ones too. An error or a warning
    // fails; so does a note, which is read and then either put right or kept in this list with
    // the reason for keeping it:
    // - font-in-non-font-package, font-outside-font-dir: the grown-up screens' fonts are Noto cut
    //   down to the few hundred characters of the game's catalogues, the game's own; in a font
    //   package or the system's font folders every other program would be offered fonts that
    //   lack most letters.
    // - package-contains-documentation-outside-usr-share-doc: the fonts' licence lies beside them
    //   as the licence asks (the browser build ships the same folder); the copyright file holds
    //   it too.
    // A build without Debian's hardening flags (a debug or sanitizer build, which the flags would
    // only get in the way of) is packaged with the two notes that say so as well.
    std::set<std::string> keptNotes = {"font-in-non-font-package", "font-outside-font-dir",
                                       "package-contains-documentation-outside-usr-share-doc"};
    if (LUMI_HARDENED == 0) {
        keptNotes.insert({"hardening-no-bindnow", "hardening-no-fortify-functions"});
    }
    const auto lintian =
        BoundedProcess::run({"lintian", "--pedantic", "--display-experimental", "--display-level",
                             ">=pedantic", game().deb.string(), data().deb.string()},
                            folder_, 300s);
    ASSERT_TRUE(lintian.started) << "lintian is not installed (scripts/install-deps.sh installs it)";
    ASSERT_FALSE(lintian.killed) << "lintian still ran after five minutes";
    // "W: lumirelle: hardening-no-bindnow [usr/games/lumirelle]"
    std::istringstream lines(lintian.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::regex tagLine(R"(([EWIPXCON]): ([^:]+): ([a-z0-9-]+).*)");
        std::smatch tag;
        if (!std::regex_match(line, tag, tagLine)) {
            continue;
        }
        const std::string level = tag[1];
        if (level == "E" || level == "W") {
            ADD_FAILURE() << line;
        } else {
            EXPECT_EQ(keptNotes.count(tag[3]), 1u) << "a note nobody has read: " << line;
        }
    }
    EXPECT_EQ(lintian.exitCode, 0) << lintian.out << lintian.err;
}

void DebianPackages::controlFieldsNameTheGameForThisMachine() {
    const auto architecture = BoundedProcess::run({"dpkg", "--print-architecture"}, folder_, 60s);
    ASSERT_EQ(architecture.exitCode, 0) << architecture.err;
    const std::string arch = trimmed(architecture.out);
    EXPECT_EQ(game().field("Version"), "0.1.0");
    EXPECT_EQ(game().field("Architecture"), arch);
    EXPECT_EQ(game().deb.filename().string(), "lumirelle_0.1.0_" + arch + ".deb");
    EXPECT_EQ(game().field("Section"), "games");
    EXPECT_EQ(game().field("Priority"), "optional");
    // No site is published yet, and a package names none it does not have.
    EXPECT_EQ(game().fields.count("Homepage"), 0u) << game().field("Homepage");
    EXPECT_TRUE(std::regex_match(game().field("Maintainer"), std::regex(R"([^<>]+ <[^<>@ ]+@[^<>@ ]+>)")))
        << game().field("Maintainer");

    // A one-line summary, then a long description whose lines start with a space and whose
    // paragraphs are parted by " ." lines, as apt shows them.
    const std::string description = game().field("Description");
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

void DebianPackages::theDataPackageIsTheSameForEveryProcessor() {
    EXPECT_EQ(data().field("Version"), "0.1.0");
    EXPECT_EQ(data().field("Architecture"), "all");
    EXPECT_EQ(data().deb.filename().string(), "lumirelle-data_0.1.0_all.deb");
    // So that the program of another architecture can depend on the one copy installed.
    EXPECT_EQ(data().field("Multi-Arch"), "foreign");
    EXPECT_EQ(data().field("Section"), "games");
    EXPECT_EQ(data().field("Source"), "lumirelle");
    EXPECT_EQ(data().field("Depends"), "") << "pictures and sounds need nothing";
    // The program's package holds no pictures or sounds, the data package no program.
    for (const auto& [path, file] : game().files) {
        EXPECT_EQ(path.rfind("usr/share/lumirelle/", 0), std::string::npos) << path;
    }
    for (const auto& [path, file] : data().files) {
        EXPECT_TRUE(path.empty() || path.back() == '/' ||
                    path.rfind("usr/share/lumirelle/resources/", 0) == 0 ||
                    path.rfind("usr/share/doc/lumirelle-data/", 0) == 0)
            << path << " is not a picture, a sound or the package's papers";
        EXPECT_EQ(file.mode.find('x'), file.mode[0] == 'd' ? 3u : std::string::npos) << path;
    }
}

void DebianPackages::dependsNamesThePackageOfEveryLibraryTheProgramLoads() {
    const auto depends = dependedOn(game().field("Depends"));
    // Its own pictures and sounds at its own version, never another's.
    ASSERT_EQ(depends.count("lumirelle-data"), 1u) << game().field("Depends");
    EXPECT_EQ(depends.at("lumirelle-data"), "(= 0.1.0)");
    // SDL and the picture codec's libraries by their Debian names, each at least the version it
    // was built against. Pictures are decoded by libpng and libtiff themselves, so SDL_image is
    // not loaded at all.
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libpng16-16", "libtiff6"}) {
        ASSERT_EQ(depends.count(library), 1u)
            << library << " missing from Depends: " << game().field("Depends");
        EXPECT_EQ(depends.at(library).rfind("(>= ", 0), 0u) << library << " " << depends.at(library);
    }
    EXPECT_EQ(depends.count("libsdl2-image-2.0-0"), 0u) << game().field("Depends");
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
                             << "which Depends does not name: " << game().field("Depends");
    }
    // Built as Debian builds: its relocations read-only and bound when it starts (-z relro, -z now).
    EXPECT_EQ(dynamic.out.find("BIND_NOW") != std::string::npos, LUMI_HARDENED == 1) << dynamic.out;
}

void DebianPackages::filesLieWhereDebianPutsThemOwnedByRoot() {
    struct Expected {
        const Package& package;
        const char* path;
        const char* mode;
    };
    const Expected expected[] = {
        {game(), "usr/games/lumirelle", "-rwxr-xr-x"},
        {game(), "usr/share/applications/org.lumirelle.Lumirelle.desktop", "-rw-r--r--"},
        {game(), "usr/share/metainfo/org.lumirelle.Lumirelle.metainfo.xml", "-rw-r--r--"},
        {game(), "usr/share/icons/hicolor/48x48/apps/org.lumirelle.Lumirelle.png", "-rw-r--r--"},
        {game(), "usr/share/icons/hicolor/128x128/apps/org.lumirelle.Lumirelle.png", "-rw-r--r--"},
        {game(), "usr/share/icons/hicolor/256x256/apps/org.lumirelle.Lumirelle.png", "-rw-r--r--"},
        {game(), "usr/share/man/man6/lumirelle.6.gz", "-rw-r--r--"},
        {game(), "usr/share/doc/lumirelle/copyright", "-rw-r--r--"},
        {game(), "usr/share/doc/lumirelle/changelog.gz", "-rw-r--r--"},
        {data(), "usr/share/lumirelle/resources/manifest.json", "-rw-r--r--"},
        {data(), "usr/share/lumirelle/resources/app_icon_128.png", "-rw-r--r--"},
        {data(), "usr/share/doc/lumirelle-data/copyright", "-rw-r--r--"},
        {data(), "usr/share/doc/lumirelle-data/changelog.gz", "-rw-r--r--"},
    };
    for (const Expected& file : expected) {
        ASSERT_EQ(file.package.files.count(file.path), 1u) << file.path << " is not in " << file.package.deb;
        EXPECT_EQ(file.package.files.at(file.path).mode, file.mode) << file.path;
    }
    for (const Package* package : {&game(), &data()}) {
        for (const auto& [path, file] : package->files) {
            EXPECT_TRUE(path == "" || path == "usr/" || path.rfind("usr/", 0) == 0)
                << path << " is outside /usr";
            EXPECT_EQ(path.rfind("usr/bin/", 0), std::string::npos)
                << path << ": Debian keeps games in /usr/games";
            EXPECT_EQ(file.owner, "root/root") << path;
        }
    }

    // The changelog and the manual page are compressed, the changelog's newest entry is this
    // version's, and both packages carry the same machine-readable copyright.
    const std::string changelog = gunzipped(root() / "usr/share/doc/lumirelle/changelog.gz");
    EXPECT_EQ(changelog.rfind("lumirelle (0.1.0) ", 0), 0u) << changelog.substr(0, 80);
    EXPECT_EQ(gunzipped(root() / "usr/share/doc/lumirelle-data/changelog.gz"), changelog);
    EXPECT_EQ(gunzipped(root() / "usr/share/man/man6/lumirelle.6.gz").rfind(".TH LUMIRELLE 6 ", 0), 0u);
    const std::string copyright = readFile(root() / "usr/share/doc/lumirelle/copyright");
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u)
        << copyright.substr(0, 100);
    EXPECT_EQ(readFile(root() / "usr/share/doc/lumirelle-data/copyright"), copyright);
    // The fonts, the only work of others shipped, under their own licence, given in full.
    EXPECT_NE(copyright.find("\nFiles: usr/share/lumirelle/resources/text/fonts/*\n"), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: OFL-1.1\n PREAMBLE\n .\n The goals of the Open Font License"),
              std::string::npos)
        << copyright;
    EXPECT_EQ(copyright.find("\n\n\n"), std::string::npos) << "a paragraph is parted by one empty line";
    // The licence the copyright gives every file is the one the software centre shows.
    std::smatch licence;
    ASSERT_TRUE(
        std::regex_search(copyright, licence, std::regex(R"(\nFiles: \*\n(?:[^\n]+\n)*?License: (\S+))")))
        << copyright;
    const std::string metainfo = readFile(root() / "usr/share/metainfo/org.lumirelle.Lumirelle.metainfo.xml");
    EXPECT_NE(metainfo.find("<project_license>" + licence[1].str() + "</project_license>"), std::string::npos)
        << licence[1];

    // Every picture, sound and particle definition the manifest names came along.
    const auto manifest = nlohmann::json::parse(
        readFile(root() / "usr/share/lumirelle/resources/manifest.json"), nullptr, false);
    ASSERT_TRUE(!manifest.is_discarded() && manifest.contains("assets") && manifest["assets"].is_array());
    EXPECT_GT(manifest["assets"].size(), 100u);
    for (const auto& asset : manifest["assets"]) {
        const std::string file = asset.value("file", "");
        EXPECT_EQ(data().files.count("usr/share/lumirelle/resources/" + file), 1u)
            << file << " is not in the package";
    }

    // Players get the program without its debugging sections.
    const auto sections =
        BoundedProcess::run({"readelf", "--section-headers", "--wide", program().string()}, folder_, 60s);
    ASSERT_EQ(sections.exitCode, 0) << sections.err;
    EXPECT_NE(sections.out.find(".text"), std::string::npos);
    EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos) << "the packaged program is not stripped";
}

void DebianPackages::unpackedProgramPlaysToTheHomeScreen() {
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

    // With no --assets it found the data package's pictures and sounds through ../share from
    // /usr/games, all of them.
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

// One test, so that the packages are built once a run: ctest starts every test in a process of
// its own, and staging, compressing and judging the ~490 files takes ten-odd seconds.
TEST_F(DebianPackages, PassLintianDescribeHoldAndPlayTheGame) {
    const std::pair<const char*, void (DebianPackages::*)()> parts[] = {
        {"lintian", &DebianPackages::lintianFindsNothingToSay},
        {"control fields", &DebianPackages::controlFieldsNameTheGameForThisMachine},
        {"data package", &DebianPackages::theDataPackageIsTheSameForEveryProcessor},
        {"Depends", &DebianPackages::dependsNamesThePackageOfEveryLibraryTheProgramLoads},
        {"files", &DebianPackages::filesLieWhereDebianPutsThemOwnedByRoot},
        {"unpacked and played", &DebianPackages::unpackedProgramPlaysToTheHomeScreen},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        (this->*part)();
    }
}

} // namespace
