/*
 * Registers the portable loops as a kernel set ranked 0, with no processor check.
 */
#include "../KernelRegistry.hpp"
#include "ScalarKernels.hpp"

namespace engine::compositor::kernels {

void register_scalar(KernelRegistry& registry) {
    // Entries go by position; copyRow, overRow and addRow share a signature, so swapping them
    // still compiles.
    registry.add({"scalar", 0, scalar::copyRow, scalar::overRow, scalar::overScaledRow, scalar::addRow,
                  scalar::addScaledRow, scalar::replaceScaledRow, scalar::sampleRow,
                  scalar::toWindowOrderRow},
                 true);
}

} // namespace engine::compositor::kernels
