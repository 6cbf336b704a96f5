// win32.h - the Win32-shaped interface that Velvix and its host programs are written against.
//
// On Windows this header simply includes the system's own headers. Everywhere else it declares
// the subset of user32, gdi32, kernel32, comctl32 and opengl32 that the framework uses, with the
// platform's names, values and record layouts, and the X11/GLX backend in platform/ implements
// them. Nothing here mentions X11: handles are opaque pointer-sized values, so code that includes
// this header never sees an Xlib type or macro.
//
// What is declared is what the framework needs, not the whole platform. Behaviour follows the
// platform where the framework relies on it; platform/README.md lists where ours is narrower.
#pragma once

#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>

#else // our own declarations

#include "platform/win32/base.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/win32/input.h"
#include "platform/win32/gdi.h"
#include "platform/win32/wgl.h"
#include "platform/win32/controls.h"

#endif // !_WIN32
