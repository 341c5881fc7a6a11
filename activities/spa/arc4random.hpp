#pragma once
// The spa's source of parking points. The platform's own arc4random draws from the system and
// would make every run different; ours draws from the engine's seeded source, so a scripted run
// parks every node at the same far-off point each time. It lives in a namespace of its own so
// that it never collides with the C library's function of the same name.

#include <cstdint>

namespace spa {

/// The next value of the director's seeded random source.
std::uint32_t arc4random();

} // namespace spa
