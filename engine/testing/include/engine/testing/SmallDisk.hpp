#pragma once
// A folder where only a few bytes fit, for tests of what a full disk does to the game's writes.
//
// Where the test may mount (as root, which CI is), the folder is a tmpfs of that size, mounted in
// a mount namespace of the test's own, so that no other process sees it and it goes with the
// test process even if the test dies. Threads the test starts afterwards, and processes it starts,
// see it too. Where mounting is refused, the folder is a plain one and the test process's file
// size limit is lowered to the size instead (with SIGXFSZ ignored): a write past it then fails
// with EFBIG, in every folder, for as long as the disk lives, and in the processes started
// meanwhile (LUMI_SMALL_DISK=limit goes this way on any machine). Either way a write that does
// not fit fails as on a full disk; how() says which.
// Make it after writing the files the test needs whole.

#include <cstddef>
#include <string>
#include <sys/resource.h>

namespace engine {

class SmallDisk {
public:
    /// At `folder` (made if missing, left in place afterwards), or at a fresh temporary folder
    /// removed afterwards when `folder` is empty.
    explicit SmallDisk(std::size_t bytes, std::string folder = "");
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// False when neither a mount nor a file size limit could be had (how() says why).
    bool ready() const { return ready_; }
    const std::string& path() const { return path_; }
    /// "a 64 KiB tmpfs" or "a 65536-byte file size limit (mounting refused: ...)".
    const std::string& how() const { return how_; }
    bool isMounted() const { return mounted_; }

private:
    std::string path_;
    std::string how_;
    bool ready_ = false;
    bool mounted_ = false;
    bool limited_ = false;
    bool ownsFolder_ = false;
    struct rlimit oldLimit_ {};
    void (*oldSignal_)(int) = nullptr;
};

} // namespace engine
