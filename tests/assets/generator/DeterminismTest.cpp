// Generating twice gives the same bytes, whatever the number of threads, so the build's assets
// never change unless their sources do.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Keys each file by its bare name, not its path, so the contents of two different folders can be
// compared entry by entry. It doesn't descend into subfolders, and the buffer is sized from the
// file's length before one binary read fills it.
std::map<std::string, std::string> readAll(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& f : fs::directory_iterator(dir)) {
        std::string bytes(static_cast<std::size_t>(fs::file_size(f.path())), '\0');
        std::ifstream in(f.path(), std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out[f.path().filename().string()] = std::move(bytes);
    }
    return out;
}

// Returns what std::system reports, and the caller takes 0 as success. Both output streams go to
// log.txt inside the output folder, so that folder has to exist before the shell opens the
// redirect.
int generate(const fs::path& out, int jobs) {
    const std::string command = std::string("\"") + LUMI_ASSET_GENERATOR + "\" --out \"" + out.string() +
                                "\" --jobs " + std::to_string(jobs) + " > \"" + (out / "log.txt").string() +
                                "\" 2>&1";
    fs::create_directories(out);
    return std::system(command.c_str());
}

TEST(DeterminismTest, TwoRunsWithDifferentThreadCountsWriteIdenticalFiles) {
    const fs::path base = fs::temp_directory_path() / ("lumi-assets-" + std::to_string(::getpid()));
    const fs::path a = base / "a";
    const fs::path b = base / "b";
    ASSERT_EQ(generate(a, 2), 0) << "see " << (a / "log.txt");
    ASSERT_EQ(generate(b, 7), 0) << "see " << (b / "log.txt");
    // The logs lie in the folders being compared, so they must go before readAll or they would
    // count as generated files.
    fs::remove(a / "log.txt");
    fs::remove(b / "log.txt");
    const auto first = readAll(a);
    const auto second = readAll(b);
    ASSERT_GT(first.size(), 400u);
    // The loop below only looks up names from the first run; equal sizes rule out extra files in
    // the second.
    EXPECT_EQ(first.size(), second.size());
    int different = 0;
    for (const auto& [name, bytes] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name << " only in the first run";
        if (it->second != bytes) {
            ++different;
            ADD_FAILURE() << name << " differs between runs";
        }
    }
    EXPECT_EQ(different, 0);
    std::error_code ec;
    fs::remove_all(base, ec);
}

} // namespace
