/// \file
/// The table of BMP texture slots 0..500: a 24- or 32-bit bitmap file becomes a texture in a
/// numbered slot, bound by number while drawing. The pixels go to OpenGL straight from the
/// platform's DIB section; other depths leave the slot with a texture that has no image. Loading
/// and binding need the framework's rendering context current. Nothing is reported on failure.
#pragma once

#include <cstdint>

#include "framework/core/range_array.h"

namespace velvix {

/// OpenGL texture name of each BMP slot, indexed by slot number 0..500; 0 until the slot's
/// first load. Separate from the TGA slots: BMP slot 0 has nothing to do with TGA slot 0.
extern RangeArray<uint32_t, 0, 500> TextureID2;

/// Bits per pixel (1, 4, 8, 16, 24 or 32 as the file says) of the bitmap file `BMPFile`, read
/// from its headers; 0 when the name does not exist, is a directory, cannot be opened, does not
/// start with "BM", ends inside its headers or has the 12-byte core header.
int32_t GetBMPDepth(const char* BMPFile);

/// Exchanges the first and third byte of each of `Size` consecutive 3-byte groups at `Data`
/// (BGR to RGB and back); `Size` is a count of pixels, not bytes.
void SwapRGB(uint8_t* Data, int32_t Size);

/// Builds the mipmap chain of the texture bound to GL_TEXTURE_2D from the `Width` x `Height`
/// pixels at `Bits`, whose depth in bits is `Format`: 24 as RGB, 32 as BGRA; other depths build
/// nothing.
void AddMipmapsTexture(int32_t Format, int32_t Width, int32_t Height, const uint8_t* Bits);

/// Loads the bitmap file `BMPFile` into slot `Num` (0..500). Every call gives the slot a new
/// texture name with the filters GL_MIN_FILTER and GL_MAG_FILTER (mipmaps when the minification
/// filter uses them) and repeat wrapping; the image is uploaded for 24 and 32 bits. A file that
/// cannot be read, or of another depth, leaves the slot with a texture without image; nothing is
/// reported. Leaves GL_TEXTURE_2D enabled, the new texture bound, unpack alignment 4 and row
/// length and skips 0.
void TextureLoadID(const char* BMPFile, int32_t Num);

/// Binds slot `Num`'s texture (0..500) to GL_TEXTURE_2D; name 0, no texture, for a slot never
/// loaded.
void TextureSelectID(int32_t Num);

} // namespace velvix
