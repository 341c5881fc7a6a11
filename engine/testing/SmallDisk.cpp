/*
 * Gives a test a folder in which writing soon runs out of room. It first tries to mount a tmpfs of
 * the given size there; if that is refused, it lowers the process's file size limit, which caps
 * each file and not their total. ready_ is set only when one of the two took hold, and how_ says
 * which, or why neither did. The destructor undoes just what the flags recorded.
 */
#include "engine/testing/SmallDisk.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

std::string errnoText(int error) {
    return std::system_category().message(error);
}

// Mounts made from here on stay in this process's own mount namespace: without that, a shared
// root would carry the mount out to the whole machine.
bool enterOwnMountNamespace(std::string& why) {
    static bool entered = false;
    if (entered) {
        return true;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        why = "unshare: " + errnoText(errno);
        return false;
    }
    // A new namespace inherits how mounts are shared, so everything below the root is made private
    // too.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = "private mounts: " + errnoText(errno);
        return false;
    }
    // Set only after both calls succeed, so a failure is tried again by the next SmallDisk.
    entered = true;
    return true;
}

} // namespace

SmallDisk::SmallDisk(std::size_t bytes, std::string folder) : path_(std::move(folder)) {
    static std::atomic<int> counter{0};
    std::error_code error;
    if (path_.empty()) {
        path_ = (std::filesystem::temp_directory_path(error) /
                 ("lumirelle-small-disk-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1))))
                    .string();
        ownsFolder_ = true;
    }
    std::filesystem::create_directories(path_, error);
    if (error) {
        how_ = "cannot make " + path_ + ": " + error.message();
        return;
    }
    std::string refused;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    // LUMI_SMALL_DISK=limit tries the way a machine that refuses mounts goes.
    const char* forced = std::getenv("LUMI_SMALL_DISK");
    if (forced != nullptr && std::string(forced) == "limit") {
        refused = "LUMI_SMALL_DISK=limit";
    } else if (enterOwnMountNamespace(refused) &&
               ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
        mounted_ = ready_ = true;
        how_ = "a " + std::to_string(bytes / 1024) + " KiB tmpfs";
        return;
    }
    // Still empty means the namespace was ready and the mount itself failed, so errno belongs to
    // that mount.
    if (refused.empty()) {
        refused = "mount: " + errnoText(errno);
    }
    if (::getrlimit(RLIMIT_FSIZE, &oldLimit_) != 0) {
        how_ = "mounting refused (" + refused + ") and no file size limit: " + errnoText(errno);
        return;
    }
    // Only the soft limit is lowered; the hard one stays, which lets the destructor raise it again
    // without privileges.
    struct rlimit lowered = oldLimit_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    // By default this signal ends the process; ignored, an oversized write fails with EFBIG
    // instead. It is set before the limit takes effect.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
        std::signal(SIGXFSZ, oldSignal_);
        how_ = "mounting refused (" + refused + ") and no file size limit: " + errnoText(errno);
        return;
    }
    limited_ = ready_ = true;
    how_ = "a " + std::to_string(bytes) + "-byte file size limit (mounting refused: " + refused + ")";
}

SmallDisk::~SmallDisk() {
    // The mount has to go before the folder, since a mount point cannot be removed. Detaching
    // works even while files on it are open.
    if (mounted_) {
        ::umount2(path_.c_str(), MNT_DETACH);
    }
    if (limited_) {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    if (ownsFolder_) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

} // namespace engine
