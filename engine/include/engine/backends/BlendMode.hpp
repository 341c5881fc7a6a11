#pragma once

namespace engine {

/// How a drawn quad mixes with what is under it (colours are straight alpha).
enum class BlendMode {
    Alpha,    ///< src * a + dst * (1 - a)
    Additive, ///< src * a + dst
    None,     ///< src replaces dst
};

} // namespace engine
