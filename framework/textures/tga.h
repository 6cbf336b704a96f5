/// \file
/// The TGA file reader: uncompressed (type 2) and run-length-encoded (type 10) true-colour files
/// of 24 or 32 bits become R, G, B (, A) pixels in memory, rows in file order. Nothing else of
/// the format is read: no identification field, colour map, origin, footer or extension area.
/// Every refused file is reported in one message box. Makes no OpenGL call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace velvix {

/// A decoded TGA image; also the element of the TGA slot table.
struct TGATexture {
    uint8_t* ImageData; ///< Width x Height pixels of Bpp / 8 bytes, R, G, B (, A), rows in file
                        ///< order; the holder releases it with std::free
    uint32_t Bpp;       ///< bits per pixel: 24 or 32
    uint32_t Width;     ///< pixels per row, 1..65535
    uint32_t Height;    ///< number of rows, 1..65535
    uint32_t TexID;     ///< OpenGL texture name, set by the TGA slots; the reader never touches it
    uint32_t Typ;       ///< OpenGL pixel format of ImageData: GL_RGB (24 bits), GL_RGBA (32 bits)
};

/// The 12-byte file header of a TGA file, compared as a whole with uTGAcompare and cTGAcompare.
struct TTGAHeader {
    uint8_t Header[12]; ///< the file header as read
};

/// The reader's working record for the file read last.
struct TTGA {
    uint8_t Header[6];      ///< the information header as read: width, height, depth, descriptor
    uint32_t BytesPerPixel; ///< 3 or 4
    uint32_t ImageSize;     ///< bytes of the decoded block (0 when it exceeds MaxTGAImageSize)
    uint32_t Typ;           ///< unused by the reader
    uint32_t Heigh;         ///< image height in rows (so spelt)
    uint32_t Width;         ///< image width in pixels
    uint32_t Bpp;           ///< bits per pixel
};

/// The file being read; closed at the end of every LoadTGA call.
extern std::FILE* fTGA;
/// The file header of the file read last.
extern TTGAHeader TGAHeader;
/// The working record of the file read last.
extern TTGA TGA;
/// The one accepted file header of an uncompressed file (image type 2): 00 00 02 and nine zeros.
extern const uint8_t uTGAcompare[12];
/// The one accepted file header of a compressed file (image type 10): 00 00 0A and nine zeros.
extern const uint8_t cTGAcompare[12];

/// Largest decoded pixel block accepted, in bytes; larger images are refused with a message.
constexpr uint64_t MaxTGAImageSize = 2147483647u;

/// Reads the TGA file `Filename` into `Texture`. True: ImageData (now the caller's), Bpp, Width,
/// Height and Typ are filled. False: one message box was shown (caption "ERROR", or "Invalid
/// Image" for a file of another image type), no pixel memory is held and the record's fields
/// other than TexID are not to be used. The file is closed either way.
bool LoadTGA(TGATexture& Texture, const std::string& Filename);

} // namespace velvix
