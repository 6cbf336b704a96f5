/// \file
/// The two projection set-ups for the whole window: the 3D perspective view with the framework's
/// default drawing state, and a 2D orthographic view. Both size the viewport from Width and
/// Height, need a current rendering context, and switch neither lighting, texturing, culling nor
/// blending on or off. Colour arguments come alpha first and run 0..1.
#pragma once

namespace velvix {

/// Perspective view: viewport 0, 0, Width x Height, 45 degree vertical field of view, aspect
/// Width / Height, near plane 0.1, far plane `Depth` (also handed to glClearDepth, which clamps
/// it to 0..1), clear colour (R, G, B, A), and the default state (depth test LEQUAL, colour
/// 1, 1, 1, 0.5, blend function SRC_ALPHA / ONE without enabling blending, local viewer, nicest
/// hints, auto-normal and normalize). Leaves the identity modelview matrix current. A Height of 0
/// gives an infinite aspect ratio.
void OpenGL_Init(double Depth, double A, double R, double G, double B);

/// Orthographic view: viewport 0, 0, Width x Height, x from -2 to 2, y from -2 Height / Width to
/// 2 Height / Width, depth -2..2, clear colour (R, G, B, A), depth test LEQUAL and normalize;
/// sets OffX and OffY. Leaves the identity modelview matrix current. Width must not be 0.
void OpenGL_I2D(double A, double R, double G, double B);

} // namespace velvix
