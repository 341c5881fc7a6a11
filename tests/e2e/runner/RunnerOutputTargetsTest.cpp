// `dump FILE` and `shot FILE` onto whatever a script names: a file is replaced whole, a FIFO or a
// character device (or a link to one, as /dev/stdout is) gets the bytes as a stream, and a folder,
// a block device, a socket or a link to nothing is refused with "error: ...". Whatever stood at the
// name stands there afterwards, and nothing outside the test's folder is touched.
#include "RunnerProcess.hpp"
#include "RunnerSession.hpp"
#include "ShotPicture.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::RunnerProcess;
using e2e::RunnerSession;
using json = RunnerSession::json;

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";
const std::string kPngEnd = std::string("IEND\xae\x42\x60\x82", 8);

/// What lstat shows at `path`, with a device's numbers.
std::string standingAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    const std::string device =
        std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
    if (S_ISREG(info.st_mode)) {
        return "file";
    }
    if (S_ISLNK(info.st_mode)) {
        return "link";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "fifo";
    }
    if (S_ISCHR(info.st_mode)) {
        return "char " + device;
    }
    if (S_ISBLK(info.st_mode)) {
        return "block " + device;
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder";
    }
    return S_ISSOCK(info.st_mode) ? "socket" : "other";
}

/// Every entry in `root` (not following links) with what it is, its inode, size and change time:
/// two snapshots differ when anything there was made, removed, replaced or written.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) {
            continue;
        }
        std::ostringstream text;
        text << standingAt(it->path().string()) << " inode " << info.st_ino << " size " << info.st_size
             << " changed " << info.st_ctim.tv_sec << "." << info.st_ctim.tv_nsec;
        entries[it->path().string()] = text.str();
    }
    return entries;
}

/// The read end of a FIFO, open without waiting for a writer, and a thread that keeps reading it
/// until `done` holds for what came (or 30 s of wall time passed).
class FifoReader {
public:
    FifoReader(const std::string& path, std::function<bool(const std::string&)> done)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ < 0) {
            return;
        }
        thread_ = std::thread([this, done = std::move(done)] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            char buffer[65536];
            while (!done(bytes_) && std::chrono::steady_clock::now() < end) {
                pollfd ready{fd_, POLLIN, 0};
                if (::poll(&ready, 1, 50) <= 0) {
                    continue;
                }
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0) {
                    bytes_.append(buffer, static_cast<std::size_t>(n));
                }
            }
        });
    }
    ~FifoReader() {
        if (thread_.joinable()) {
            thread_.join();
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool ok() const { return fd_ >= 0; }
    /// Waits for the reading thread and gives what it read.
    const std::string& bytes() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return bytes_;
    }

private:
    int fd_ = -1;
    std::string bytes_;
    std::thread thread_;
};

/// A Unix socket bound at a path while it lives.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ >= 0 && path.size() < sizeof address.sun_path) {
            std::copy(path.begin(), path.end(), address.sun_path);
            bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~BoundSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool ok() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

class RunnerOutputTargets : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = RunnerProcess::makeTemporaryFolder();
        outside_ = RunnerProcess::makeTemporaryFolder();
        ASSERT_FALSE(folder_.empty());
        ASSERT_FALSE(outside_.empty());
        runner_ = std::make_unique<RunnerSession>(
            std::vector<std::string>{"--headless", "--test-scene", "--script", "-", "--data-dir",
                                     folder_ + "/data", "--assets", folder_ + "/assets"});
        ASSERT_TRUE(runner_->started()) << RunnerProcess::binary();
    }
    void TearDown() override {
        if (runner_) {
            const RunnerProcess::Result result = runner_->process().finish();
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::remove_all(outside_, ignored);
    }

    std::string at(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    /// A folder beside the test's own, which links may point into and nothing may write in.
    std::string outside_;
    std::unique_ptr<RunnerSession> runner_;
};

/// One thing a script's output may be aimed at.
struct OutputCase {
    const char* name;
    /// Makes it at `path`; false (errno set) when it cannot be made here.
    std::function<bool(const std::string& path, const std::string& outside)> make;
    /// What lstat shows at the name before and after.
    const char* standing;
    /// How the answer starts; "error: " answers also hold `reason`.
    const char* answer;
    const char* reason;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

bool makeDevice(const std::string& path, mode_t kind, unsigned majorNumber, unsigned minorNumber) {
    return ::mknod(path.c_str(), kind | 0600, makedev(majorNumber, minorNumber)) == 0;
}

std::vector<OutputCase> outputCases() {
    return {
        {"NullDevice", [](const std::string& p, const std::string&) { return makeDevice(p, S_IFCHR, 1, 3); },
         "char 1,3", "ok", ""},
        {"FullDevice", [](const std::string& p, const std::string&) { return makeDevice(p, S_IFCHR, 1, 7); },
         "char 1,7", "error: cannot write ", "cannot write into it: No space left on device"},
        {"FifoWithoutReader",
         [](const std::string& p, const std::string&) { return ::mkfifo(p.c_str(), 0600) == 0; }, "fifo",
         "error: cannot write ", "nothing reads the FIFO"},
        {"Folder", [](const std::string& p, const std::string&) { return ::mkdir(p.c_str(), 0700) == 0; },
         "folder", "error: cannot write ", "a folder, neither a file to replace nor a stream to write into"},
        {"BlockDevice", [](const std::string& p, const std::string&) { return makeDevice(p, S_IFBLK, 7, 0); },
         "block 7,0", "error: cannot write ", "a block device, neither a file to replace nor a stream"},
        {"LinkToNothing",
         [](const std::string& p, const std::string& outside) {
             return ::symlink((outside + "/made-through-a-link.png").c_str(), p.c_str()) == 0;
         },
         "link", "error: cannot write ", "a symbolic link to nothing"},
        {"LinkToAFileOutside",
         [](const std::string& p, const std::string& outside) {
             std::ofstream(outside + "/theirs.png") << "not ours";
             return ::symlink((outside + "/theirs.png").c_str(), p.c_str()) == 0;
         },
         "link", "error: cannot write ", "a symbolic link to a regular file"},
        {"LinkToDevNull",
         [](const std::string& p, const std::string&) { return ::symlink("/dev/null", p.c_str()) == 0; },
         "link", "ok", ""},
    };
}

class RunnerOutputTable : public RunnerOutputTargets, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(RunnerOutputTable, DumpAndShotKeepWhatStandsThereAndAnswerByIt) {
    const OutputCase& c = GetParam();
    for (const std::string verb : {"dump", "shot"}) {
        SCOPED_TRACE(verb);
        const std::string path = at(verb + "-target.png");
        if (!c.make(path, outside_)) {
            if (errno == EPERM) {
                GTEST_SKIP() << "this user may not make device nodes (CI runs as root)";
            }
            FAIL() << "cannot make " << c.name << ": " << std::system_category().message(errno);
        }
        ASSERT_EQ(standingAt(path), c.standing);
        const auto outsideBefore = snapshot(outside_);

        const std::string answer = runner_->ask(verb + " " + path);
        if (std::string(c.answer) == "ok") {
            EXPECT_EQ(answer, "ok");
        } else {
            EXPECT_EQ(answer.rfind(c.answer + path + ": " + c.reason, 0), 0u) << answer;
        }
        EXPECT_EQ(standingAt(path), c.standing) << "the node keeps its type";
        EXPECT_EQ(snapshot(outside_), outsideBefore) << "nothing is made or written outside";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        for (const std::string& name : names) {
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary was left: " << name;
        }
    }
    // The run goes on after every answer.
    EXPECT_EQ(runner_->ask("wait 0.1"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Targets, RunnerOutputTable, ::testing::ValuesIn(outputCases()),
                         [](const ::testing::TestParamInfo<OutputCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(RunnerOutputTargets, ASocketIsRefused) {
    const BoundSocket socket(at("socket.png"));
    ASSERT_TRUE(socket.ok()) << std::system_category().message(errno);
    for (const std::string verb : {"dump", "shot"}) {
        EXPECT_EQ(runner_->ask(verb + " " + at("socket.png")),
                  "error: cannot write " + at("socket.png") +
                      ": a socket, neither a file to replace nor a stream to write into");
        EXPECT_EQ(standingAt(at("socket.png")), "socket");
    }
}

TEST_F(RunnerOutputTargets, AFifoWithAReaderGetsTheDumpAndTheShotAndStaysAFifo) {
    ASSERT_EQ(::mkfifo(at("state.json").c_str(), 0600), 0);
    {
        FifoReader reader(at("state.json"),
                          [](const std::string& got) { return !got.empty() && got.back() == '\n'; });
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(runner_->ask("dump " + at("state.json")), "ok");
        const json state = json::parse(reader.bytes(), nullptr, false);
        ASSERT_TRUE(state.is_object()) << reader.bytes().substr(0, 200);
        EXPECT_EQ(state["frame"], 0);
        EXPECT_EQ(state["scene"]["type"], "scene");
    }
    EXPECT_EQ(standingAt(at("state.json")), "fifo");

    ASSERT_EQ(::mkfifo(at("frame.png").c_str(), 0600), 0);
    {
        FifoReader reader(at("frame.png"), [](const std::string& got) {
            return got.size() >= kPngEnd.size() &&
                   got.compare(got.size() - kPngEnd.size(), kPngEnd.size(), kPngEnd) == 0;
        });
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(runner_->ask("shot " + at("frame.png")), "ok");
        const std::string& png = reader.bytes();
        EXPECT_EQ(png.rfind(kPngSignature, 0), 0u);
        std::ofstream(at("read-back.png"), std::ios::binary) << png;
        const engine::Image picture = e2e::ShotPicture::read(at("read-back.png"));
        EXPECT_EQ(picture.width, 768);
        EXPECT_EQ(picture.height, 1024);
    }
    EXPECT_EQ(standingAt(at("frame.png")), "fifo");
    EXPECT_EQ(runner_->ask("wait 0.1"), "ok");
}

TEST_F(RunnerOutputTargets, DumpOntoStandardOutputComesBeforeItsAnswer) {
    // The runner's standard output is the pipe this test reads its answers from.
    ASSERT_TRUE(runner_->process().send("dump /dev/stdout"));
    const std::optional<std::string> line = runner_->process().readLine();
    ASSERT_TRUE(line.has_value());
    const json state = json::parse(*line, nullptr, false);
    ASSERT_TRUE(state.is_object()) << line->substr(0, 200);
    EXPECT_EQ(state["frame"], 0);
    EXPECT_EQ(runner_->process().readLine(), std::optional<std::string>("ok"));
    EXPECT_EQ(standingAt("/dev/stdout"), "link");
}

TEST(RunnerOutputOntoStandardOutput, AShotThroughALinkToStandardOutputIsThePictureAlone) {
    const std::string folder = RunnerProcess::makeTemporaryFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(::symlink("/dev/stdout", (folder + "/out.png").c_str()), 0);
    { std::ofstream(folder + "/play.txt") << "wait 0.1\nshot " << folder << "/out.png\n"; }
    const RunnerProcess::Result result = RunnerProcess::run(
        {"--headless", "--test-scene", "--script", folder + "/play.txt", "--data-dir", folder + "/data"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("error"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.rfind(kPngSignature, 0), 0u) << result.out.substr(0, 16);
    ASSERT_GE(result.out.size(), kPngEnd.size());
    EXPECT_EQ(result.out.substr(result.out.size() - kPngEnd.size()), kPngEnd)
        << "one whole picture, nothing after";
    EXPECT_EQ(standingAt(folder + "/out.png"), "link");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// As root (as CI runs) a rename over /dev/full would turn the device into a file: the real
// devices, the runner's own standard output and links out of the test's folder are written,
// and then nothing in /dev or in the folder beside the test's own may have changed.
TEST_F(RunnerOutputTargets, AsRootNothingOutsideTheTestsFolderIsTouched) {
    if (::geteuid() != 0) {
        GTEST_SKIP()
            << "only root may replace device nodes, so only a run as root shows they are not (CI runs "
               "as root)";
    }
    std::ofstream(outside_ + "/theirs.png") << "not ours";
    ASSERT_EQ(::symlink((outside_ + "/theirs.png").c_str(), at("to-theirs.png").c_str()), 0);
    ASSERT_EQ(::symlink((outside_ + "/new.png").c_str(), at("to-nothing.png").c_str()), 0);
    ASSERT_EQ(::symlink(outside_.c_str(), at("to-folder.png").c_str()), 0);
    const auto devBefore = snapshot("/dev");
    const auto outsideBefore = snapshot(outside_);

    for (const std::string verb : {"dump", "shot"}) {
        EXPECT_EQ(runner_->ask(verb + " " + at("to-theirs.png")).rfind("error: ", 0), 0u);
        EXPECT_EQ(runner_->ask(verb + " " + at("to-nothing.png")).rfind("error: ", 0), 0u);
        EXPECT_EQ(runner_->ask(verb + " " + at("to-folder.png")).rfind("error: ", 0), 0u);
    }
    EXPECT_EQ(runner_->ask("dump /dev/null"), "ok");
    EXPECT_EQ(runner_->ask("dump /dev/full"),
              "error: cannot write /dev/full: cannot write into it: No space left on device");
    EXPECT_EQ(runner_->ask("dump /dev/zero"), "ok");

    EXPECT_EQ(standingAt("/dev/null"), "char 1,3");
    EXPECT_EQ(standingAt("/dev/full"), "char 1,7");
    EXPECT_EQ(standingAt("/dev/zero"), "char 1,5");
    // Terminals change size and times as others use them; what this run could have done is make,
    // remove or replace an entry, which its kind and inode tell.
    const auto devAfter = snapshot("/dev");
    std::vector<std::string> changed;
    for (const auto& [path, what] : devBefore) {
        const auto after = devAfter.find(path);
        if (after == devAfter.end() ||
            after->second.substr(0, after->second.find(" size")) != what.substr(0, what.find(" size"))) {
            changed.push_back(path + ": " + what + " -> " +
                              (after == devAfter.end() ? "gone" : after->second));
        }
    }
    for (const auto& [path, what] : devAfter) {
        if (devBefore.count(path) == 0 && path.find(".tmp-") != std::string::npos) {
            changed.push_back(path + ": new, " + what);
        }
    }
    EXPECT_EQ(changed, std::vector<std::string>{});
    EXPECT_EQ(snapshot(outside_), outsideBefore);
    EXPECT_EQ(runner_->ask("wait 0.1"), "ok");
}

} // namespace
