/// \file
/// The framework's shared state: one window, one rendering context, one set of input and camera
/// state per process. Every framework operation reads and writes these variables directly; host
/// programs read the input and camera state between frames and set the configuration variables
/// before CreateOGLWindow. Every variable starts zeroed unless its description says otherwise.
#pragma once

#include <cstdint>

#include "framework/core/range_array.h"
#include "platform/win32.h"

namespace velvix {

/// A 32-bit boolean, as the key table stores it: 0 false, all bits set (-1) true.
typedef int32_t LongBool;
/// The key table's true: all 32 bits set.
constexpr LongBool LongTrue = -1;
/// The key table's false.
constexpr LongBool LongFalse = 0;

/// A 3D vertex of three 32-bit floats (the mouse camera's last translation, My).
struct TGLVertex {
    /// x coordinate
    float X, Y, Z;
    /// \var Y
    /// y coordinate
    /// \var Z
    /// z coordinate
};

// Window, device and rendering context. Made by CreateOGLWindow and released by DeleteOGLWindow,
// which leaves the handles holding their old values.

/// The main window (class "GLWindow"); 0 before CreateOGLWindow. Written by CreateOGLWindow.
extern HWND HWindow;
/// The main window's device context (from GetDC), the one to hand to SwapBuffers; 0 before
/// CreateOGLWindow. Written by WindowInit.
extern HDC DCWindow;
/// The OpenGL rendering context, current on the thread that created the window; 0 before
/// CreateOGLWindow. Written by WindowInit.
extern HGLRC RCWindow;
/// Window width in pixels: the outer width, caption and border included, not the client area.
/// Set by CreateOGLWindow from its argument, or to the screen width in full screen; it does not
/// follow later size changes. The projection set-ups size the viewport from it.
extern int32_t Width;
/// Window height in pixels: the outer height, as Width (the screen height in full screen).
extern int32_t Height;
/// The colour depth asked for at creation, 0..255, also used as the request for alpha, depth,
/// stencil and accumulation bits and auxiliary buffers. Written by CreateOGLWindow.
extern int32_t Bits;
/// Full-screen mode: a caption-less pop-up window covering the primary screen at its current
/// display mode (the mode is never changed). Written by CreateOGLWindow.
extern bool FullScreen;
/// True while the window exists and the frame loop must go on: set on WM_CREATE, cleared on
/// WM_DESTROY (the window closed, Escape pressed, or DeleteOGLWindow). The host's frame loop
/// runs while it is true.
extern bool Active;
/// Extra PIXELFORMATDESCRIPTOR flags OR-ed into the framework's pixel-format request; 0 at start.
/// The host sets it before CreateOGLWindow.
extern int32_t Pixel_Format_Flags;
/// The message pump's buffer: the message SetGLMsg handled last.
extern MSG Msg_;

// Cursor and icon settings. Stored by OGLWindowSetting, used when CreateOGLWindow registers the
// window class.

/// Cursor type, 1..16: one of the cursor constants of window.h (Arrow ... Help). Any other value
/// gives the class no cursor.
extern int32_t SetTypeCursor;
/// Cursor file (.cur or .ico) loaded when SetTypeCursor is FileCursor. The string belongs to the
/// caller and must stay valid until CreateOGLWindow; a file that cannot be loaded gives no
/// cursor.
extern const char* CursorFile;
/// Icon type: Generic (1) or FileIcon (2). Any other value gives the class no icon.
extern int32_t SetTypeIcon;
/// Icon file (.ico or .cur) loaded when SetTypeIcon is FileIcon; same ownership as CursorFile.
extern const char* IconFile;

// Menu and status-bar hooks. The host sets them before CreateOGLWindow; all are off (false, null)
// at start.

/// Enables the three menu hooks below. When true, CreateMouseMenu must be set too.
extern bool ShowMenuBar;
/// Called once right after the main window is created, when ShowMenuBar is true.
extern void (*CreateMenuBar)();
/// Called on every WM_CONTEXTMENU of the main window when ShowMenuBar is true; not tested for
/// null.
extern void (*CreateMouseMenu)();
/// Receives every WM_COMMAND of the main window (window, message, wParam, lParam) when
/// ShowMenuBar is true and it is set; its result is discarded. May stay null.
extern LRESULT(CALLBACK* GetInputCommand)(HWND, UINT, WPARAM, LPARAM);
/// Makes CreateOGLWindow create a status bar along the bottom of the window.
extern bool ShowStatusBar;
/// The status bar's window, 0 when there is none or its creation failed. Written by
/// CreateOGLWindow; the host may send the bar messages (SB_SETTEXT ...) through it.
extern HWND HStatus;
/// The status bar's window as CreateStatusBar made it (the same handle as HStatus).
extern HWND AWnd;
/// The status bar's first text, zero-terminated Windows-1252, 261 bytes; CreateStatusBar sets
/// it to "Percorso file".
extern char FileName[261];
/// Right edges of the status-bar parts in client x coordinates, indexed 1..20 (not from 0);
/// -1 extends a part to the right border. The host fills entries 1..MaxStatusItem.
extern RangeArray<int32_t, 1, 20> StatusItem;
/// The copy of StatusItem handed to the status bar, indexed 1..20. Written by CreateStatusBar.
extern RangeArray<int32_t, 1, 20> Edges;
/// Number of status-bar parts, 0..20; values outside are taken as the nearest bound.
extern int32_t MaxStatusItem;

// Keyboard and mouse state. Written by GLWndProc as messages are handled (see wndproc.h); the host
// reads them between frames.

/// The key table, indexed by virtual-key code 0..500: LongTrue (-1) while the key is down,
/// LongFalse (0) once it is released. Escape never sets its entry (27): it ends the program.
/// Alt combinations and F10 (system keys) never reach the table.
extern RangeArray<LongBool, 0, 500> SetKey;
/// Left button held: a left drag turns the camera (XRot, YRot).
extern bool LeftMouseDown;
/// Right button held: a right drag moves the camera along its axis (Depth).
extern bool RightMouseDown;
/// Second copy of LeftMouseDown, set and cleared with it.
extern bool LeftMouseDown2;
/// Second copy of RightMouseDown, set and cleared with it.
extern bool RightMouseDown2;
/// Free-look mode: plain mouse motion turns the camera and the cursor is pulled back to the
/// window's centre. Off at start; the host may set it (before OGLWindowSetting, which then also
/// centres the cursor). Every key release clears it.
extern bool MouseFree;
/// Cursor x in client pixels at the last handled left-drag step (anchor of the left drag); 0
/// after the release.
extern int32_t XCoord, YCoord;
/// \var YCoord
/// Cursor y in client pixels at the last handled left-drag step; 0 after the release.

/// Cursor y in client pixels at the last handled right-drag step (anchor of the right drag).
extern int32_t ZCoord;
/// Cursor x in client pixels at the last left-button press; 0 after the release.
extern int32_t SetMX, SetMY;
/// \var SetMY
/// Cursor y in client pixels at the last left-button press; 0 after the release.

/// Cursor x in client pixels at the last mouse move.
extern int32_t SetOMX, SetOMY;
/// \var SetOMY
/// Cursor y in client pixels at the last mouse move.

/// Cursor position in screen pixels, read at each free-look step.
extern POINT MPos;

// Camera state. Accumulated by GLWndProc from drags and free look, applied by SetGLMouseMove.

/// First camera angle in degrees: a vertical left drag adds (dy / 2) * MSpeed; free look adds
/// (dx / 100) * MSpeed. Not clamped.
extern float XRot, YRot;
/// \var YRot
/// Second camera angle in degrees: a horizontal left drag adds (dx / 2) * MSpeed; free look
/// turns it by (dy / 100) * MSpeed and clamps it to -60..60.

/// Camera distance along the mode's axis: a right drag takes off (dy / 10) * MSpeed, so dragging
/// down brings the scene nearer.
extern float Depth;
/// Second copy of XRot, changed by the same amounts; nothing else reads it.
extern float XRot2, YRot2, Depth2;
/// \var YRot2
/// Second copy of YRot, changed by the same amounts; nothing else reads it.
/// \var Depth2
/// Second copy of Depth, changed by the same amounts; nothing else reads it.

/// Mouse speed factor, set by every SetGLMouseMove call. While it is 0 (before the first call)
/// drags and free look change no camera value.
extern int32_t MSpeed;
/// The translation applied by the last SetGLMouseMove with a mode 0..3.
extern TGLVertex My;

// Projection offsets.

/// Set by OpenGL_I2D to q - 2.05, where q is the integer quotient Height / Width (-2.05 for any
/// window wider than tall); nothing reads it.
extern float OffX, OffY;
/// \var OffY
/// Set by OpenGL_I2D to q - 1.45, q as for OffX; nothing reads it.

// Texture filters. Read by both texture loaders (TextureLoadID, TextureLoadTGAID) for every texture
// they make.

/// Minification filter, GL_LINEAR at start. One of the four mipmap filters (GL_*_MIPMAP_*) also
/// makes both loaders build mipmaps.
extern int32_t GL_MIN_FILTER;
/// Magnification filter, GL_LINEAR at start.
extern int32_t GL_MAG_FILTER;

// Set-up values. Written by OGLWindowSetting; nothing reads them.

/// Millisecond tick count taken by OGLWindowSetting when MouseFree is true.
extern uint32_t Start;
/// Set true by OGLWindowSetting.
extern bool FogOnOff;
/// Name of an empty display list made by OGLWindowSetting; 0 when no context was current then.
extern uint32_t ObjNull;

} // namespace velvix
