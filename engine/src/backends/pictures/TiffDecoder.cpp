#include "TiffDecoder.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <tiffio.h>
#include <vector>

namespace engine {

namespace {

/// The TIFF being read, for libtiff's callbacks; its first complaint is kept as the reason.
struct TiffSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    char error[200];
};

tmsize_t readFromMemory(thandle_t handle, void* out, tmsize_t length) {
    auto* source = static_cast<TiffSource*>(handle);
    if (length < 0 || source->at > source->size) {
        return -1;
    }
    const std::size_t count = std::min(static_cast<std::size_t>(length), source->size - source->at);
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekInMemory(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    // Offsets from the current place or the end may be negative, passed as unsigned.
    const auto relative = static_cast<std::int64_t>(offset);
    std::int64_t target = 0;
    if (whence == SEEK_SET) {
        if (offset > source->size) {
            return static_cast<toff_t>(-1);
        }
        target = static_cast<std::int64_t>(offset);
    } else if (whence == SEEK_CUR || whence == SEEK_END) {
        const auto base = static_cast<std::int64_t>(whence == SEEK_CUR ? source->at : source->size);
        if (relative < -base || relative > static_cast<std::int64_t>(source->size) - base) {
            return static_cast<toff_t>(-1);
        }
        target = base + relative;
    } else {
        return static_cast<toff_t>(-1);
    }
    source->at = static_cast<std::size_t>(target);
    return static_cast<toff_t>(target);
}

int closeNothing(thandle_t) {
    return 0;
}

toff_t sizeOfMemory(thandle_t handle) {
    return static_cast<toff_t>(static_cast<TiffSource*>(handle)->size);
}

// libtiff's messages are printf formats with their arguments; the attribute lets the compiler see so.
__attribute__((format(printf, 4, 0))) int keepFirstError(TIFF*, void* userData, const char* module,
                                                         const char* format, va_list arguments) {
    auto* source = static_cast<TiffSource*>(userData);
    if (source->error[0] == '\0') {
        char message[160];
        std::vsnprintf(message, sizeof message, format, arguments);
        std::snprintf(source->error, sizeof source->error, "%s: %s", module != nullptr ? module : "libtiff",
                      message);
    }
    return 1; // handled: libtiff's own handlers stay quiet
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

/// libtiff's process-wide handlers print to stderr; what reaches them (the few complaints libtiff
/// makes outside a file's own handlers) is about a file that fails anyway, with its reason kept.
void silenceGlobalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

/// Enough for any strip or tile of a picture the codec decodes, far below what a hostile header
/// could otherwise make libtiff set aside.
constexpr tmsize_t kMostOneAllocation = tmsize_t{1} << 28;

/// Whether the strips (or tiles) the directory names lie within the file and, stored without
/// compression, hold at least the bytes of the picture they are said to: a directory claiming a
/// large picture over a few bytes of pixels fails here, before its raster is set aside, rather
/// than at the first strip that cannot be read. Compressed strips may be far smaller than what
/// they unpack to, so only where they lie is checked for them. False with the reason in `why`.
bool stripsHoldThePicture(TIFF* tiff, std::size_t fileSize, char* why, std::size_t whySize) {
    const std::uint32_t count = TIFFNumberOfStrips(tiff); // tiles too, for a tiled picture
    if (count == 0) {
        std::snprintf(why, whySize, "the TIFF names no strips");
        return false;
    }
    std::uint64_t held = 0;
    for (std::uint32_t strile = 0; strile < count; ++strile) {
        int failed = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, strile, &failed);
        const std::uint64_t length = failed == 0 ? TIFFGetStrileByteCountWithErr(tiff, strile, &failed) : 0;
        if (failed != 0 || offset > fileSize || length > fileSize - offset) {
            std::snprintf(why, whySize, "strip %u of the TIFF lies outside its %zu bytes",
                          static_cast<unsigned>(strile), fileSize);
            return false;
        }
        held += length;
    }
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_NONE) {
        return true;
    }
    // Tiles are whole; of the strips of each plane (one, or one a sample when the samples are
    // stored apart), every one but the last is whole, and the last may stop at the last row.
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::uint64_t whole = tiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    std::uint64_t needed = whole * count;
    std::uint32_t height = 0;
    std::uint32_t rowsPerStrip = 0;
    std::uint16_t planarConfig = PLANARCONFIG_CONTIG;
    std::uint16_t samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planarConfig);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (!tiled && rowsPerStrip != 0 && height % rowsPerStrip != 0 && rowsPerStrip < height) {
        const std::uint64_t planes =
            planarConfig == PLANARCONFIG_SEPARATE ? std::max<std::uint16_t>(samples, 1) : 1;
        const std::uint64_t shortBy = whole - TIFFVStripSize64(tiff, height % rowsPerStrip);
        needed -= std::min(needed, planes * shortBy);
    }
    if (whole == 0 || held < needed) {
        std::snprintf(why, whySize, "the TIFF's strips hold %llu bytes of the %llu its pixels need",
                      static_cast<unsigned long long>(held), static_cast<unsigned long long>(needed));
        return false;
    }
    return true;
}

} // namespace

bool TiffDecoder::recognises(const std::uint8_t* data, std::size_t size) {
    return size >= 4 && (std::memcmp(data, "II\x2a\x00", 4) == 0 || std::memcmp(data, "MM\x00\x2a", 4) == 0 ||
                         std::memcmp(data, "II\x2b\x00", 4) == 0 || std::memcmp(data, "MM\x00\x2b", 4) == 0);
}

bool TiffDecoder::decode(const std::uint8_t* data, std::size_t size, const DecodeLimit& limit, Image& out,
                         std::string& error) {
    silenceGlobalHandlers();
    TiffSource source{data, size, 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        error = "libtiff could not start";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepFirstError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &source);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMostOneAllocation);
    // "m": no memory mapping, every read goes through the callbacks and their bounds.
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &source, readFromMemory, writeNothing, seekInMemory,
                                   closeNothing, sizeOfMemory, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        error = source.error[0] != '\0' ? source.error : "the TIFF does not open";
        return false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool ok = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
              TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1;
    // The size libtiff will decode at is what counts, whatever a header reader made of the tags.
    if (ok && !limit.allows(width, height)) {
        std::snprintf(source.error, sizeof source.error,
                      "a picture of %u x %u is more than it may be decoded at", static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
        ok = false;
    }
    if (ok && !stripsHoldThePicture(tiff, size, source.error, sizeof source.error)) {
        ok = false;
    }
    char why[1024] = {};
    if (ok && TIFFRGBAImageOK(tiff, why) != 1) {
        std::snprintf(source.error, sizeof source.error, "%.199s", why);
        ok = false;
    }
    std::vector<std::uint32_t> raster;
    if (ok) {
        raster.resize(static_cast<std::size_t>(width) * height);
        // Top row first, as every other picture; a strip that does not decode fails the picture
        // rather than leaving a hole in it.
        ok = TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) == 1;
    }
    TIFFClose(tiff);
    if (!ok) {
        error = source.error[0] != '\0' ? source.error : "the TIFF does not decode";
        return false;
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(raster.size() * 4);
    // libtiff packs a pixel into a 32-bit word; its macros take the samples out on any byte order.
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t pixel = raster[i];
        std::uint8_t* p = &image.pixels[i * 4];
        p[0] = static_cast<std::uint8_t>(TIFFGetR(pixel));
        p[1] = static_cast<std::uint8_t>(TIFFGetG(pixel));
        p[2] = static_cast<std::uint8_t>(TIFFGetB(pixel));
        p[3] = static_cast<std::uint8_t>(TIFFGetA(pixel));
    }
    out = std::move(image);
    return true;
}

} // namespace engine
