#pragma once

#include "engine/compositor/PixelKernels.hpp"

#include <string_view>
#include <vector>

// What each kernel set's folder gives the compositor: one registration function, named after the
// folder, that adds the set (or its variants) with their ranks. The build lists the folders it
// compiles in KernelSetList.inc (engine/src/backends/compositor/CMakeLists.txt writes it), so a new
// set is its folder and one line there.
namespace engine::compositor::kernels {

class KernelRegistry {
public:
    /// A set this build holds; `runsHere` whether this processor runs it.
    void add(const PixelKernels& set, bool runsHere) {
        held_.push_back(set.name);
        if (runsHere) {
            runnable_.push_back(set);
        }
    }

    const std::vector<PixelKernels>& runnable() const { return runnable_; }
    const std::vector<std::string_view>& held() const { return held_; }

private:
    std::vector<PixelKernels> runnable_;
    std::vector<std::string_view> held_;
};

#define LUMI_KERNEL_SET(folder) void register_##folder(KernelRegistry& registry);
#include "KernelSetList.inc"
#undef LUMI_KERNEL_SET

} // namespace engine::compositor::kernels
