/*
 * Checks that the game and its art are built, then starts a headless session with a fixed seed on
 * fresh folders; teardown asks it to quit before its data folder is removed.
 */
#include "BuiltGameTest.hpp"

#include <filesystem>
#include <utility>
#include <vector>

namespace e2e {

BuiltGameTest::BuiltGameTest(std::string shotsFolder) : shotsFolder_(std::move(shotsFolder)) {}

void BuiltGameTest::SetUp() {
    ASSERT_TRUE(std::filesystem::exists(RunnerProcess::binary()))
        << RunnerProcess::binary() << " is not built: build the lumirelle target first";
    ASSERT_TRUE(std::filesystem::exists(RunnerSession::builtAssets() + "/manifest.json"))
        << "the generated art is missing: build the lumirelle_assets target first";
    folder_ = RunnerProcess::makeTemporaryFolder();
    ASSERT_FALSE(folder_.empty());
    shots_ = std::string(LUMI_BINARY_DIR) + "/" + shotsFolder_;
    std::error_code ignored;
    // Earlier shots go first, so that afterwards the folder holds only pictures of this run.
    std::filesystem::remove_all(shots_, ignored);
    std::filesystem::create_directories(shots_, ignored);
    std::vector<std::string> args = RunnerSession::headless(folder_ + "/data");
    args.insert(args.end(), {"--assets", RunnerSession::builtAssets(), "--seed", "1"});
    session_ = std::make_unique<RunnerSession>(args);
    ASSERT_TRUE(session_->started()) << RunnerProcess::binary();
}

void BuiltGameTest::TearDown() {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, and then there may be no
    // session to quit.
    if (session_) {
        session_->quitCleanly();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string BuiltGameTest::shotPath(const std::string& name) const {
    return shots_ + "/" + name + ".png";
}

} // namespace e2e
