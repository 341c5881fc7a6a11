#pragma once
// A folder of its own for each test of the file writes, made empty before the test and taken away
// after it, and the few helpers those tests read and write files with.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

class TempFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder a test and a process (test programs run side by side). The names of a test
        // with parameters hold a '/', which would make a folder inside a folder that is never
        // taken away.
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("lumirelle-") + test.test_suite_name() + "-" +
                           std::to_string(::getpid()) + "-" + test.name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// The path of `name` in the folder.
    std::string at(const std::string& name) const { return (folder / name).string(); }

    static std::string bytesOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void put(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    /// Bytes that do not compress, so that a file of them takes its size on any disk.
    static std::string noise(std::size_t size) {
        std::mt19937 random(7);
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() & 0xff);
        }
        return bytes;
    }

    std::filesystem::path folder;
};
