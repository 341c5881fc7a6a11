#include "engine/testing/TestPictures.hpp"

#include "engine/pictures/PngTiffCodec.hpp"

namespace engine {

const PictureCodec& testPictures() {
    // Stateless, so one is shared by every test and thread.
    static const PngTiffCodec codec;
    return codec;
}

} // namespace engine
