#pragma once
// A strict look at a PNG file, stricter than a decoder that shows what it can: a picture cut short
// or garbled by a crash or a full disk fails it. For tests that check what the game left on disk.

#include <string>

class WholePng {
public:
    /// "" when `bytes` are a whole PNG: the signature; every chunk's length within the file and
    /// its CRC right; IHDR first, 13 bytes, with a size of 1 to 16384 pixels a side and a valid
    /// colour type, bit depth, compression, filter and interlace; the IDAT chunks one run of
    /// chunks whose data inflates as one zlib stream, checksum included, to exactly the bytes
    /// the header calls for, with a valid filter byte at the start of every row; IEND last, empty,
    /// with nothing after it. Otherwise what is wrong, in words.
    static std::string problem(const std::string& bytes);
    /// problem() of the file at `path`; "cannot read PATH" when it cannot be read.
    static std::string problemOfFile(const std::string& path);
};
