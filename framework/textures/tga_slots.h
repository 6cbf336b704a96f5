/// \file
/// The table of TGA texture slots 0..200: load a TGA file into a slot once, bind the slot's
/// texture by number while drawing. Needs the framework's rendering context current.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/range_array.h"
#include "framework/textures/tga.h"

namespace velvix {

/// The TGA slots, indexed by slot number 0..200. Slot k holds texture name 0 until its first
/// successful load; a loaded slot keeps the image's size, depth and format but no pixel memory
/// (ImageData is null). Separate from the BMP slots.
extern RangeArray<TGATexture, 0, 200> TextureTGA2;

/// Loads the TGA file `TGAFile` into slot `Num` (0..200): silent and no change when no such file
/// exists (directories do not count), LoadTGA's message box and no change when the file is
/// refused; otherwise a new texture name, the filters GL_MIN_FILTER and GL_MAG_FILTER, repeat
/// wrapping, and mipmaps when GL_MIN_FILTER asks for them. Leaves GL_TEXTURE_2D enabled and the
/// new texture bound.
void TextureLoadTGAID(const std::string& TGAFile, int32_t Num);

/// Binds slot `Num`'s texture (0..200) to GL_TEXTURE_2D; name 0, no texture, for a slot never
/// loaded.
void TextureTGASelectID(int32_t Num);

/// True for the four minification filters that use mipmaps (GL_NEAREST_MIPMAP_NEAREST,
/// GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR).
bool IsMipmapFilter(int32_t filter);

} // namespace velvix
