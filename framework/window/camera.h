/// \file
/// The mouse camera: turns the angles and distance that the window procedure accumulates from
/// drags into one translation and two rotations on the current matrix.
#pragma once

#include <cstdint>

namespace velvix {

// Camera modes for SetGLMouseMove: which axis the distance moves along and which axes the two
// angles turn about.

/// Mode 0: translate by (0, 0, -Depth), then XRot degrees about x and YRot degrees about y.
constexpr int32_t GL_M0 = 0;
/// Mode 1: translate by (0, -Depth, 0), then XRot degrees about x and YRot degrees about z.
constexpr int32_t GL_MX = 1;
/// Mode 2: translate by (-Depth, 0, 0), then XRot degrees about -z and YRot degrees about y.
constexpr int32_t GL_MY = 2;
/// Mode 3: translate by (0, 0, -Depth), then XRot degrees about y and YRot degrees about x (the
/// mode for free look, where XRot follows horizontal motion).
constexpr int32_t GL_MZ = 3;

/// Applies the mouse camera once per frame: sets MSpeed to `Speed` (always; 0 freezes the camera
/// for the messages that follow) and, for a mode `XYZ` of 0..3 (GL_M0 ... GL_MZ), multiplies the
/// current matrix by the mode's translation (also stored in My) and its two rotations by XRot
/// and YRot degrees: what is drawn afterwards orbits the current origin at distance Depth. The
/// matrix is neither pushed nor reset. Other modes change only MSpeed. Needs a current rendering
/// context.
void SetGLMouseMove(int32_t XYZ, int32_t Speed);

} // namespace velvix
