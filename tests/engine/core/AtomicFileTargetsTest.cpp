// What every write finds at its name and what it does there: a free name or a regular file gets
// the temporary and the rename; a FIFO or a character device (or a link to one) is written into
// as a stream by the writers that take one and refused by the others; a folder, a socket, a link
// to a file, to a folder or to nothing is refused. Whatever stood there stands there afterwards,
// and no temporary is left beside it.

#include "TempFolderFixture.hpp"
#include "engine/services/AtomicFile.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using Target = AtomicFile::Target;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// What lstat shows at `path`, with the device numbers of a device.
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

/// The read end of a FIFO, opened without waiting for a writer; what was written into it is read
/// without waiting either.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~FifoReader() { close(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool ok() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    /// What is in the pipe now.
    std::string take() {
        std::string bytes;
        char buffer[4096];
        ssize_t n = 0;
        while (fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }
    /// Reads until `size` bytes came or 20 s of wall time passed, waiting on the pipe.
    std::string takeAtLeast(std::size_t size) {
        std::string bytes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (bytes.size() < size && std::chrono::steady_clock::now() < end) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                bytes += take();
            }
        }
        return bytes;
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

/// A listening Unix socket bound at `path` while it lives.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path.size() >= sizeof address.sun_path) {
            return;
        }
        std::copy(path.begin(), path.end(), address.sun_path);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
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

class AtomicFileTargets : public TempFolderFixture {
public:
    // The table's makers put things in the test's folder.
    using TempFolderFixture::at;

    /// A character device at `name` with the numbers of /dev/null (1, 3) or /dev/full (1, 7);
    /// only a user who may make device nodes can.
    bool makeDevice(const std::string& name, unsigned minorNumber) {
        return ::mknod(at(name).c_str(), S_IFCHR | 0666, makedev(1, minorNumber)) == 0;
    }
};

/// One thing standing at the written name, made in the test's folder.
struct TargetCase {
    const char* name;
    /// Makes it at `path` in `folder`; false when it cannot be made here.
    std::function<bool(AtomicFileTargets& test, const std::string& path)> make;
    Target target;
    /// targetAt()'s words for it ("" for a free name or a file).
    const char* what;
    /// What lstat shows at the name before the write and after it.
    const char* standing;
    /// Whether a write that takes streams succeeds there.
    bool streamWriteOk;
    /// A piece of the reason when it fails.
    const char* streamError;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<TargetCase> targetCases() {
    const auto link = [](const std::string& to) {
        return [to](AtomicFileTargets&, const std::string& path) {
            return ::symlink(to.c_str(), path.c_str()) == 0;
        };
    };
    return {
        {"FreeName", [](AtomicFileTargets&, const std::string&) { return true; }, Target::Nothing, "",
         "nothing", true, ""},
        {"RegularFile",
         [](AtomicFileTargets&, const std::string& path) {
             std::ofstream(path) << "old";
             return true;
         },
         Target::File, "", "file", true, ""},
        {"NullDevice", [](AtomicFileTargets& t, const std::string&) { return t.makeDevice("target", 3); },
         Target::Stream, "a character device", "char 1,3", true, ""},
        {"FullDevice", [](AtomicFileTargets& t, const std::string&) { return t.makeDevice("target", 7); },
         Target::Stream, "a character device", "char 1,7", false, "No space left on device"},
        {"LinkToDevNull", link("/dev/null"), Target::Stream, "a symbolic link to a character device", "link",
         true, ""},
        {"LinkToDevFull", link("/dev/full"), Target::Stream, "a symbolic link to a character device", "link",
         false, "No space left on device"},
        {"FifoWithoutReader",
         [](AtomicFileTargets&, const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         Target::Stream, "a FIFO", "fifo", false, "nothing reads the FIFO"},
        {"Folder",
         [](AtomicFileTargets&, const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; },
         Target::Refused, "a folder", "folder", false, "a folder, neither a file to replace nor a stream"},
        {"BlockDevice",
         [](AtomicFileTargets&, const std::string& path) {
             return ::mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
         },
         Target::Refused, "a block device", "block 7,0", false, "a block device, neither"},
        {"LinkToAFile",
         [](AtomicFileTargets& t, const std::string& path) {
             std::ofstream(t.at("theirs.txt")) << "theirs";
             return ::symlink("theirs.txt", path.c_str()) == 0;
         },
         Target::Refused, "a symbolic link to a regular file", "link", false,
         "a symbolic link to a regular file"},
        {"LinkToNothing", link("made-through-the-link.txt"), Target::Refused, "a symbolic link to nothing",
         "link", false, "a symbolic link to nothing"},
        {"LinkToAFolder",
         [](AtomicFileTargets& t, const std::string& path) {
             return ::mkdir(t.at("their-folder").c_str(), 0700) == 0 &&
                    ::symlink("their-folder", path.c_str()) == 0;
         },
         Target::Refused, "a symbolic link to a folder", "link", false, "a symbolic link to a folder"},
        {"LinkInALoop", link("target"), Target::Refused, "a symbolic link that cannot be followed", "link",
         false, "cannot be followed"},
    };
}

class WhatStandsAtTheName : public AtomicFileTargets, public ::testing::WithParamInterface<TargetCase> {
protected:
    void SetUp() override {
        AtomicFileTargets::SetUp();
        const TargetCase& c = GetParam();
        if (!c.make(*this, at("target"))) {
            const int why = errno;
            if (why == EPERM) {
                GTEST_SKIP() << "this user may not make device nodes (CI runs as root): "
                             << std::system_category().message(why);
            }
            FAIL() << "cannot make " << c.name << ": " << std::system_category().message(why);
        }
        ASSERT_EQ(standingAt(at("target")), c.standing);
        before = namesIn(folder);
    }

    /// The folder holds what it held before, and the thing at the name is what it was.
    void expectUntouched(const TargetCase& c) {
        EXPECT_EQ(standingAt(at("target")), c.standing == std::string("nothing") ? "file" : c.standing);
        std::vector<std::string> expected = before;
        if (c.target == Target::Nothing) {
            expected.push_back("target");
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(namesIn(folder), expected) << "nothing made beside it, nothing taken away";
        if (fs::exists(folder / "theirs.txt")) {
            EXPECT_EQ(bytesOf(folder / "theirs.txt"), "theirs") << "a linked file is never written through";
        }
    }

    std::vector<std::string> before;
};

TEST_P(WhatStandsAtTheName, IsTold) {
    const TargetCase& c = GetParam();
    std::string what = "left over";
    EXPECT_EQ(AtomicFile::targetAt(at("target"), what), c.target);
    EXPECT_EQ(what.rfind(c.what, 0), 0u) << what;
    EXPECT_EQ(what.empty(), std::string(c.what).empty()) << what;
}

TEST_P(WhatStandsAtTheName, AReplacementThatTakesStreamsWritesAsTheRuleSays) {
    const TargetCase& c = GetParam();
    std::string error;
    const bool ok = AtomicFile::replace(at("target"), "new bytes\n", error, AtomicFile::FolderSync::No,
                                        AtomicFile::Streams::WrittenInto);
    EXPECT_EQ(ok, c.streamWriteOk) << error;
    EXPECT_NE(error.find(c.streamError), std::string::npos) << error;
    if (c.target == Target::Nothing || c.target == Target::File) {
        EXPECT_EQ(bytesOf(folder / "target"), "new bytes\n");
    }
    if (c.target != Target::Nothing && c.target != Target::File) {
        expectUntouched(c);
    }
}

TEST_P(WhatStandsAtTheName, AReplacementOfAFileTheProgramReadsBackTakesNoStream) {
    const TargetCase& c = GetParam();
    std::string error;
    const bool ok = AtomicFile::replace(at("target"), "<settings/>", error, AtomicFile::FolderSync::No);
    const bool isFile = c.target == Target::Nothing || c.target == Target::File;
    EXPECT_EQ(ok, isFile) << error;
    if (c.target == Target::Stream) {
        EXPECT_EQ(error, std::string(c.what) + ", not a regular file");
    }
    std::string reason;
    EXPECT_EQ(AtomicFile::holdsReplaceableFile(at("target"), reason), isFile) << reason;
    if (!isFile) {
        expectUntouched(c);
    }
}

TEST_P(WhatStandsAtTheName, AnAppendedLineGoesWhereAReplacementThatTakesStreamsWould) {
    const TargetCase& c = GetParam();
    std::string error;
    const bool ok = AtomicFile::appendLine(at("target"), "{\"call\":\"init\"}", error);
    EXPECT_EQ(ok, c.streamWriteOk) << error;
    EXPECT_NE(error.find(c.streamError), std::string::npos) << error;
    if (c.target == Target::Nothing) {
        EXPECT_EQ(bytesOf(folder / "target"), "{\"call\":\"init\"}\n");
    }
    if (c.target == Target::File) {
        EXPECT_EQ(bytesOf(folder / "target"), "old\n{\"call\":\"init\"}\n");
    }
    if (c.target != Target::Nothing && c.target != Target::File) {
        expectUntouched(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, WhatStandsAtTheName, ::testing::ValuesIn(targetCases()),
                         [](const ::testing::TestParamInfo<TargetCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(AtomicFileTargets, ASocketIsRefusedAndStays) {
    const BoundSocket socket(at("target"));
    ASSERT_TRUE(socket.ok()) << std::system_category().message(errno);
    std::string what;
    EXPECT_EQ(AtomicFile::targetAt(at("target"), what), Target::Refused);
    std::string error;
    EXPECT_FALSE(AtomicFile::replace(at("target"), "x", error, AtomicFile::FolderSync::No,
                                     AtomicFile::Streams::WrittenInto));
    EXPECT_EQ(error, "a socket, neither a file to replace nor a stream to write into");
    EXPECT_FALSE(AtomicFile::appendLine(at("target"), "x", error));
    EXPECT_EQ(standingAt(at("target")), "socket");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"target"});
}

TEST_F(AtomicFileTargets, AFifoWithAReaderGetsTheBytesAndStaysAFifo) {
    ASSERT_EQ(::mkfifo(at("state.json").c_str(), 0600), 0);
    FifoReader reader(at("state.json"));
    ASSERT_TRUE(reader.ok());
    std::string error;
    ASSERT_TRUE(AtomicFile::replace(at("state.json"), "{\"frame\":1}\n", error, AtomicFile::FolderSync::No,
                                    AtomicFile::Streams::WrittenInto))
        << error;
    ASSERT_TRUE(AtomicFile::appendLine(at("state.json"), "{\"frame\":2}", error)) << error;
    EXPECT_EQ(reader.take(), "{\"frame\":1}\n{\"frame\":2}\n");
    EXPECT_EQ(standingAt(at("state.json")), "fifo");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"state.json"});

    // A file the program reads back is never a FIFO, reader or not: nothing is written into it.
    EXPECT_FALSE(AtomicFile::replace(at("state.json"), "<settings/>", error));
    EXPECT_EQ(error, "a FIFO, not a regular file");
    EXPECT_EQ(reader.take(), "");
}

TEST_F(AtomicFileTargets, AFifoWithoutAReaderAnswersAtOnce) {
    ASSERT_EQ(::mkfifo(at("state.json").c_str(), 0600), 0);
    std::string error;
    // Were the open to wait for a reader, this would never return: the bound of the test run
    // ends it instead.
    EXPECT_FALSE(AtomicFile::replace(at("state.json"), "{}\n", error, AtomicFile::FolderSync::No,
                                     AtomicFile::Streams::WrittenInto));
    EXPECT_EQ(error, "nothing reads the FIFO");
    EXPECT_EQ(standingAt(at("state.json")), "fifo");
}

TEST_F(AtomicFileTargets, MoreThanAPipeHoldsIsWrittenWhileTheReaderReads) {
    ASSERT_EQ(::mkfifo(at("shot.png").c_str(), 0600), 0);
    FifoReader reader(at("shot.png"));
    ASSERT_TRUE(reader.ok());
    // Far more than a pipe's buffer (64 KiB): a writer left without blocking would stop at the
    // first full buffer with EAGAIN.
    const std::string bytes = noise(1024 * 1024);
    std::string got;
    std::thread reading([&] { got = reader.takeAtLeast(bytes.size()); });
    std::string error;
    const bool ok = AtomicFile::replace(at("shot.png"), bytes, error, AtomicFile::FolderSync::No,
                                        AtomicFile::Streams::WrittenInto);
    reading.join();
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes);
}

TEST_F(AtomicFileTargets, AReaderThatGoesAwayMidWriteFailsTheWriteWithoutEndingTheProgram) {
    ASSERT_EQ(::mkfifo(at("shot.png").c_str(), 0600), 0);
    FifoReader reader(at("shot.png"));
    ASSERT_TRUE(reader.ok());
    const std::string bytes = noise(1024 * 1024);
    // One byte read, so that the writer has surely begun, and the reader is gone with the rest of
    // the megabyte unwritten.
    std::thread reading([&] {
        pollfd ready{reader.fd(), POLLIN, 0};
        char byte = 0;
        while (::poll(&ready, 1, 20000) > 0 && ::read(reader.fd(), &byte, 1) < 0 && errno == EAGAIN) {
        }
        reader.close();
    });
    std::string error;
    const bool ok = AtomicFile::replace(at("shot.png"), bytes, error, AtomicFile::FolderSync::No,
                                        AtomicFile::Streams::WrittenInto);
    reading.join();
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(std::system_category().message(EPIPE)), std::string::npos) << error;
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE is left waiting for this thread";
}

/// One thing, not made by the program, under a name its temporaries have.
struct ForeignLeftover {
    const char* name;
    std::function<bool(const std::string& path, const std::string& folder)> make;
    const char* standing;
};

void PrintTo(const ForeignLeftover& c, std::ostream* os) {
    *os << c.name;
}

class ForeignLeftovers : public AtomicFileTargets, public ::testing::WithParamInterface<ForeignLeftover> {};

// The pid of a process that has ended, so that only the kind of thing protects it.
TEST_P(ForeignLeftovers, AreNeverTakenForTheProgramsOwnTemporaries) {
    const ForeignLeftover& c = GetParam();
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    std::ofstream(at("outside.txt")) << "someone else's";
    const std::string suffix = ".tmp-" + std::to_string(child) + "-0";
    const std::vector<std::string> names = {"settings.xml" + suffix, "Saved_Image.png" + suffix,
                                            ".Lumirelle_20261224_100000.png" + suffix};
    for (const std::string& name : names) {
        ASSERT_TRUE(c.make(at(name), folder.string()))
            << name << ": " << std::system_category().message(errno);
        // An hour old, the link itself as much as anything, so that no age keeps it.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, at(name).c_str(), anHourAgo, AT_SYMLINK_NOFOLLOW), 0) << name;
    }
    const std::vector<std::string> present = namesIn(folder);

    AtomicFile::removeStaleTemporaries(at("settings.xml"));
    AtomicFile::removeStaleTemporariesIn(folder.string());
    AtomicFile::removeAbandonedHiddenTemporaries(folder.string(), "Lumirelle_", std::chrono::seconds(60));

    EXPECT_EQ(namesIn(folder), present);
    for (const std::string& name : names) {
        EXPECT_EQ(standingAt(at(name)), c.standing) << name;
    }
    EXPECT_EQ(bytesOf(folder / "outside.txt"), "someone else's");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForeignLeftovers,
    ::testing::Values(ForeignLeftover{"LinkToAFile",
                                      [](const std::string& path, const std::string& folder) {
                                          return ::symlink((folder + "/outside.txt").c_str(), path.c_str()) ==
                                                 0;
                                      },
                                      "link"},
                      ForeignLeftover{"LinkToNothing",
                                      [](const std::string& path, const std::string&) {
                                          return ::symlink("/nowhere", path.c_str()) == 0;
                                      },
                                      "link"},
                      ForeignLeftover{"EmptyFolder",
                                      [](const std::string& path, const std::string&) {
                                          return ::mkdir(path.c_str(), 0700) == 0;
                                      },
                                      "folder"},
                      ForeignLeftover{"Fifo",
                                      [](const std::string& path, const std::string&) {
                                          return ::mkfifo(path.c_str(), 0600) == 0;
                                      },
                                      "fifo"}),
    [](const ::testing::TestParamInfo<ForeignLeftover>& param) { return std::string(param.param.name); });

} // namespace
