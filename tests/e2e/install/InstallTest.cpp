// The installed game: `cmake --install` of this build into a fresh prefix, then the installed
// files are checked where a desktop looks for them (the menu entry, its icon, the software
// centre's description with its content rating, the manual page) and the installed program is run
// headless from outside the build, where it has only its installed resources to find.

#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifndef LUMI_CMAKE_COMMAND
// Used when the build passes no path of its own: the shell then looks cmake up on PATH.
// LUMI_BINARY_DIR gets no such fallback here.
#define LUMI_CMAKE_COMMAND "cmake"
#endif

namespace {

namespace fs = std::filesystem;

constexpr char kAppId[] = "org.lumirelle.Lumirelle";

// Makes one shell word of any text by wrapping it in single quotes, inside which the shell expands
// nothing. The paths given to run() go through here, since the install prefix holds spaces.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
        // quote added and the word reopened: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers see
// the failure in the checks they make on the content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An exit code still at -1 means the shell could not be started or did not end by a normal exit.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line in `folder`; its standard error goes through a file beside it.
Outcome run(const std::string& commandLine, const fs::path& folder) {
    // The name is fixed, so each run in a folder overwrites the error text of the one before, and
    // two runs must not share a folder at the same time.
    const fs::path errFile = folder / "stderr.txt";
    // With && a failed cd skips the command and gives a non-zero exit code, rather than running it
    // in the wrong folder.
    const std::string full =
        "cd " + quoted(folder.string()) + " && " + commandLine + " 2>" + quoted(errFile.string());
    Outcome result;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    // Reads to the end of the output before pclose waits, otherwise a command that fills the pipe
    // would block for good. Standard error goes to a file, so it cannot fill up meanwhile.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code: an exit with 2 has to be unpacked before it
    // compares equal to 2.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(errFile);
    return result;
}

// The key = value lines of one group of a desktop entry.
std::map<std::string, std::string> desktopGroup(const std::string& text, const std::string& group) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // Any other header ends the group, so keys of a later group, such as a desktop
            // action's own Name or Exec, do not overwrite the ones wanted.
            inGroup = line == "[" + group + "]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos) {
            // Splits at the first equals sign only: "Exec=game --x=1" gives the key Exec and the
            // value "game --x=1". Spaces around the sign are kept, and a repeated key keeps its
            // last value.
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return keys;
}

// Empty items are dropped and repeats collapse, so "Game;KidsGame;" gives just Game and KidsGame.
std::set<std::string> splitList(const std::string& text, char separator) {
    std::set<std::string> items;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, separator)) {
        if (!item.empty()) {
            items.insert(item);
        }
    }
    return items;
}

// Installing is slow, so it is done once for a test suite and the result kept in static members
// that its tests share. Tests may add files to folder_ but must leave the installed prefix as it
// is. InstalledInfo is a suite of its own to GoogleTest, so it gets another install.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path base = fs::temp_directory_path() / "lumirelle-install-XXXXXX";
        std::string pattern = base.string();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string,
        // and pattern holds the real folder only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        // The spaces are deliberate: a path left unquoted in the install or in a later command
        // would break in two and fail the tests.
        prefix_ = folder_ / "prefix with space";
        const Outcome install = run(quoted(LUMI_CMAKE_COMMAND) + " --install " + quoted(LUMI_BINARY_DIR) +
                                        " --prefix " + quoted(prefix_.string()),
                                    folder_);
        // Both streams are kept because SetUp prints them when the install failed.
        installLog_ = install.out + install.err;
        installed_ = install.exitCode == 0;
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!folder_.empty()) {
            // The overload with an error code does not throw when a file cannot be removed, so
            // failed cleaning up does not turn into a test failure.
            fs::remove_all(folder_, ignored);
        }
    }

    // Reports what SetUpTestSuite could not do, earliest cause first. A fatal failure here makes
    // GoogleTest skip the test's body, so tests can rely on a finished install.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(std::string(LUMI_BINARY_DIR) + "/resources/manifest.json"))
            << "the generated art is missing: build the lumirelle_assets target first";
        ASSERT_FALSE(folder_.empty()) << "no temporary folder";
        ASSERT_TRUE(installed_) << "cmake --install failed:\n" << installLog_;
    }

    static fs::path program() { return prefix_ / "bin" / "lumirelle"; }
    static fs::path desktopFile() {
        return prefix_ / "share/applications" / (std::string(kAppId) + ".desktop");
    }
    static fs::path metainfoFile() {
        return prefix_ / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    }
    static fs::path manualPage() { return prefix_ / "share/man/man6/lumirelle.6"; }

    static fs::path folder_;
    static fs::path prefix_;
    static bool installed_;
    static std::string installLog_;
};

fs::path Installed::folder_;
fs::path Installed::prefix_;
bool Installed::installed_ = false;
std::string Installed::installLog_;

TEST_F(Installed, EveryFileLandsWhereADesktopLooksForIt) {
    const std::vector<fs::path> files{program(), desktopFile(), metainfoFile(), manualPage(),
                                      prefix_ / "share/lumirelle/resources/manifest.json"};
    for (const fs::path& file : files) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    // Checks the execute bit for others, as a system-wide install is run by users who neither own
    // the file nor share its group.
    const fs::perms perms = fs::status(program()).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << "the program is not executable by everyone";

    // Every picture, sound and particle definition the manifest names is installed, and nothing
    // of the build's own (its CMake files, the contact sheet) came along.
    const fs::path resources = prefix_ / "share/lumirelle/resources";
    // The false turns exceptions off: malformed or empty text gives a discarded value, which the
    // next line reports as a plain failure.
    const auto manifest = nlohmann::json::parse(readFile(resources / "manifest.json"), nullptr, false);
    ASSERT_FALSE(manifest.is_discarded());
    ASSERT_TRUE(manifest.is_object() && manifest.contains("assets") && manifest["assets"].is_array());
    std::set<std::string> named;
    for (const auto& asset : manifest["assets"]) {
        named.insert(asset.value("file", ""));
    }
    // The set drops repeats, so 120 assets with one file named twice leave 119 names. A single
    // asset without a file adds one empty name and passes here, but fails below, where the empty
    // name leads to the resources folder itself.
    EXPECT_EQ(named.size(), manifest["assets"].size()) << "a file is named twice, or an asset has no file";
    EXPECT_GT(named.size(), 100u) << "the manifest names almost nothing";
    for (const std::string& file : named) {
        EXPECT_TRUE(fs::is_regular_file(resources / file)) << file << " is in the manifest but not installed";
    }
    // The grown-up screens' words and fonts: a catalogue a language, the cut fonts and their licence.
    for (const char* language : {"en", "ar", "ja", "pt_BR", "qps"}) {
        EXPECT_TRUE(fs::is_regular_file(resources / "text/catalogues" / (std::string(language) + ".mo")))
            << language;
    }
    for (const char* font :
         {"latin.ttf", "arabic.ttf", "devanagari.ttf", "cjk-jp.otf", "fonts.list", "OFL.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(resources / "text/fonts" / font)) << font;
    }
    // Looks at the top level only, in the other direction from the loop above: first that nothing
    // named is absent, now that nothing unnamed is present. Any folder but text fails.
    for (const auto& entry : fs::directory_iterator(resources)) {
        const std::string name = entry.path().filename().string();
        if (name == "text") {
            continue;
        }
        EXPECT_TRUE(entry.is_regular_file()) << name << " is not a plain file";
        // Besides the game's files, the window's icon, which the program reads there.
        EXPECT_TRUE(name == "manifest.json" || name == "app_icon_128.png" || named.count(name) == 1)
            << name << " is not one of the game's files";
    }
}

TEST_F(Installed, TheDesktopEntryStartsTheProgramAsAGameForChildren) {
    const auto entry = desktopGroup(readFile(desktopFile()), "Desktop Entry");
    ASSERT_FALSE(entry.empty()) << "no [Desktop Entry] group";
    // The map is const and at() throws on an absent key, so each lookup asks count first and lets
    // a missing key fail as an ordinary mismatch.
    EXPECT_EQ(entry.count("Type") ? entry.at("Type") : "", "Application");
    EXPECT_FALSE(entry.count("Name") ? entry.at("Name").empty() : true);
    const std::set<std::string> categories =
        splitList(entry.count("Categories") ? entry.at("Categories") : "", ';');
    EXPECT_EQ(categories.count("Game"), 1u);
    EXPECT_EQ(categories.count("KidsGame"), 1u);
    // The command is the installed program's name (found on PATH through bin/).
    const std::string exec = entry.count("Exec") ? entry.at("Exec") : "";
    // Takes the command up to its first space, so "lumirelle %f" gives "lumirelle". With no space,
    // find returns npos and substr keeps the whole text.
    EXPECT_EQ(exec.substr(0, exec.find(' ')), program().filename().string());

    // The icon it names is a PNG of the size its hicolor folder says.
    const std::string icon = entry.count("Icon") ? entry.at("Icon") : "";
    ASSERT_FALSE(icon.empty());
    int found = 0;
    for (const auto& size : fs::directory_iterator(prefix_ / "share/icons/hicolor")) {
        const fs::path file = size.path() / "apps" / (icon + ".png");
        // The icon need not exist in every size folder; the count after the loop asks for at least
        // one.
        if (!fs::is_regular_file(file)) {
            continue;
        }
        ++found;
        const std::string bytes = readFile(file);
        engine::Image image;
        ASSERT_TRUE(engine::decodeImage(
            engine::testPictures(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image))
            << file;
        // Compares the decoded size with the folder's name: a picture of 128 by 128 must sit in
        // 128x128.
        EXPECT_EQ(size.path().filename().string(),
                  std::to_string(image.width) + "x" + std::to_string(image.height))
            << file;
    }
    EXPECT_GE(found, 1) << "no hicolor icon named " << icon;
}

TEST_F(Installed, TheMetainfoDescribesTheEntryAndRatesItsContent) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(metainfoFile().c_str())) << metainfoFile();
    const pugi::xml_node component = doc.child("component");
    // pugixml gives an empty node for a missing element and empty text for its values, so these
    // chained lookups fail as mismatches instead of crashing.
    EXPECT_STREQ(component.attribute("type").value(), "desktop-application");
    EXPECT_STREQ(component.child_value("id"), kAppId);
    EXPECT_STREQ(component.child("launchable").child_value(), desktopFile().filename().c_str());
    EXPECT_STREQ(component.child("provides").child_value("binary"), "lumirelle");
    EXPECT_STRNE(component.child_value("summary"), "");

    const pugi::xml_node rating = component.child("content_rating");
    ASSERT_TRUE(rating) << "no content rating";
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(std::string(rating.attribute("type").value()).rfind("oars-", 0), 0u);
    const std::set<std::string> levels{"none", "mild", "moderate", "intense"};
    std::map<std::string, std::string> attributes;
    for (const pugi::xml_node attribute : rating.children("content_attribute")) {
        const std::string value = attribute.child_value();
        EXPECT_EQ(levels.count(value), 1u) << attribute.attribute("id").value() << " = " << value;
        // emplace refuses a key already present and returns false, which is how a second rating
        // for the same id shows.
        EXPECT_TRUE(attributes.emplace(attribute.attribute("id").value(), value).second)
            << "rated twice: " << attribute.attribute("id").value();
    }
    // A game for young children: nothing violent, sexual, coarse or social, nothing to buy.
    for (const char* id : {"violence-cartoon", "violence-realistic", "violence-bloodshed", "sex-nudity",
                           "sex-themes", "language-profanity", "drugs-alcohol", "social-chat", "social-info",
                           "social-contacts", "social-location", "money-purchasing", "money-gambling"}) {
        // Must come before the lookup below, as operator[] would add an empty rating for a missing
        // id.
        ASSERT_EQ(attributes.count(id), 1u) << id << " is not rated";
        EXPECT_EQ(attributes[id], "none") << id;
    }
}

TEST_F(Installed, TheManualPageIsInSectionSixAndNamesEveryOption) {
    const std::string page = readFile(manualPage());
    EXPECT_EQ(page.rfind(".TH LUMIRELLE 6 ", 0), 0u) << page.substr(0, 80);
    EXPECT_NE(page.find(".SH NAME\nlumirelle \\- "), std::string::npos);
    for (const char* section : {".SH SYNOPSIS", ".SH OPTIONS", ".SH FILES", ".SH EXIT STATUS"}) {
        EXPECT_NE(page.find(section), std::string::npos) << section;
    }
    // Every option the program's own help lists is documented (groff writes a dash as \-).
    const Outcome help = run(quoted(program().string()) + " --help", folder_);
    ASSERT_EQ(help.exitCode, 0);
    std::istringstream words(help.out);
    std::string word;
    int options = 0;
    while (words >> word) {
        if (word.rfind("--", 0) != 0) {
            continue;
        }
        // "--headless." in a sentence, "--ads off|house" in the list: the option's name alone.
        word = word.substr(0, word.find_first_not_of("-abcdefghijklmnopqrstuvwxyz"));
        // A bare "--" has two characters and names no option.
        if (word.size() < 3) {
            continue;
        }
        ++options;
        // The page is searched as groff source, so "--data-dir" is looked for as "\-\-data\-dir".
        std::string escaped;
        for (const char c : word) {
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        EXPECT_NE(page.find(escaped), std::string::npos) << word << " is not in the manual page";
    }
    // Counts mentions, repeats included. Without it, a help text with no options would pass the
    // loop unchecked.
    EXPECT_GE(options, 10) << help.out;
}

// Only the start of the output is compared, so a new version number needs no change here.
struct InfoCase {
    const char* option;
    const char* startsWith;
};

// GoogleTest finds this by argument-dependent lookup and prints the option in failures instead of
// the struct's raw bytes.
void PrintTo(const InfoCase& c, std::ostream* out) {
    *out << c.option;
}

class InstalledInfo : public Installed, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InstalledInfo, PrintsToStandardOutputAndSucceeds) {
    const Outcome result = run(quoted(program().string()) + " " + GetParam().option, folder_);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind(GetParam().startsWith, 0), 0u) << result.out;
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Options, InstalledInfo,
                         ::testing::Values(InfoCase{"--version", "lumirelle "},
                                           InfoCase{"--help", "Usage: lumirelle"}),
                         [](const ::testing::TestParamInfo<InfoCase>& param) {
                             // GoogleTest allows no dashes in test names, so "--version" becomes
                             // "version".
                             return std::string(param.param.option).substr(2);
                         });

TEST_F(Installed, TheInstalledProgramPlaysOnItsInstalledResources) {
    // Started from outside the build, with no --assets: the home screen after the splash, drawn
    // from share/lumirelle/resources beside bin/.
    const fs::path script = folder_ / "home.script";
    const fs::path shot = folder_ / "home.png";
    const fs::path log = folder_ / "log.txt";
    {
        // The block closes the stream, so the script is fully written to disk before the program
        // reads it.
        std::ofstream out(script);
        out << "wait 8\nshot " << shot.string() << "\ndump -\nquit\n";
    }
    // The data folder and log are placed in the temporary folder, so the run leaves its files
    // where TearDownTestSuite removes them.
    const Outcome result =
        run(quoted(program().string()) + " --headless --script " + quoted(script.string()) + " --data-dir " +
                quoted((folder_ / "data").string()) + " --log " + quoted(log.string()),
            folder_);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const std::string logText = readFile(log);
    // Resolves symbolic links, as the temporary folder may be reached through one and the log is
    // compared as text.
    const std::string resources = fs::weakly_canonical(prefix_ / "share/lumirelle/resources").string();
    // The comma ends the path, so a longer path that merely begins the same does not match.
    EXPECT_NE(logText.find("assets " + resources + ","), std::string::npos) << logText.substr(0, 300);
    EXPECT_EQ(logText.find("missing asset"), std::string::npos) << logText;

    // The script's "dump -" writes to standard output, which must therefore hold the JSON and
    // nothing else to parse.
    const auto state = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << result.out.substr(0, 200);
    bool home = false;
    for (const auto& child : state["scene"]["children"]) {
        home = home || child.value("name", "") == "Main_Screen";
    }
    EXPECT_TRUE(home) << "no home screen eight seconds in";

    const std::string bytes = readFile(shot);
    engine::Image image;
    ASSERT_TRUE(engine::decodeImage(
        engine::testPictures(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image));
    EXPECT_EQ(image.width, 768);
    EXPECT_EQ(image.height, 1024);
}

} // namespace
