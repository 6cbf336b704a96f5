/// \file
/// One-call helpers for fixed-function lighting and face state: lighting and
/// two-sided lighting on and off, back-face culling, configuring a light with the framework's
/// standard colours, and moving a light with an optional visible marker point.
#pragma once

#include <cstdint>

namespace velvix {

// Colours that SetGLLight gives every light it configures (RGBA, 0..1); host programs may change
// them.

/// Ambient colour of the lights SetGLLight configures: 0.5, 0.5, 0.5, 1 at start.
extern float AmbientLight[4];
/// Diffuse colour of the lights SetGLLight configures: 1, 1, 1, 1 at start.
extern float DiffuseLight[4];
/// Specular colour of the lights SetGLLight configures: 1, 1, 1, 1 at start.
extern float SpecularLight[4];
/// The homogeneous position (x, y, z, w) last handed to OpenGL by SetGLLight or PutGLPointLight.
extern float LightPosition[4];

/// Switches two-sided lighting on (GL_LIGHT_MODEL_TWO_SIDE): back faces are lit with their own
/// normal reversed.
void TwoSideOn();
/// Switches two-sided lighting off: back faces are lit with the front normal, unreversed.
void TwoSideOff();
/// Enables GL_LIGHTING.
void LightingOn();
/// Disables GL_LIGHTING.
void LightingOff();

/// Enables back-face culling with counter-clockwise front faces. The shade model is left as it
/// is.
void SetGLRefractive();

/// Switches lighting and the light `NLight` (GL_LIGHT0 ...) on, gives it the three colours above
/// and places it at (L0, L1, L2, L3) in the current modelview frame (L3 = 0: a directional light
/// from that direction), also stored in LightPosition. Needs a current rendering context.
void SetGLLight(uint32_t NLight, float L0, float L1, float L2, float L3);

/// Moves the light NLight to (LX, LY, LZ, LVal) in the current modelview frame. A non-zero Size
/// also draws a point of that size at (LX, LY, LZ) with normal (0, 0, 1), in whatever colour,
/// texture and lighting state is current; the point size stays at Size afterwards.
void PutGLPointLight(uint32_t NLight, float Size, float LX, float LY, float LZ, float LVal);

} // namespace velvix
