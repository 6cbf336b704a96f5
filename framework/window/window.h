/// \file
/// The framework's one window and its OpenGL rendering context: the cursor and icon choice,
/// creation (class, window, pixel format, context), teardown, and the fatal-error exit used when
/// set-up fails. A host calls OGLWindowSetting, then CreateOGLWindow, draws frames while Active,
/// and ends with DeleteOGLWindow. The window's behaviour once it exists is in wndproc.h.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace velvix {

// Cursor types for OGLWindowSetting: the window class's cursor, chosen by WindowRegister. All
// but FileCursor are system cursors.

/// Cursor type 1: the standard arrow (IDC_ARROW).
constexpr int32_t Arrow = 1;
/// Cursor type 2: the text I-beam (IDC_IBEAM).
constexpr int32_t IBeam = 2;
/// Cursor type 3: the busy cursor (IDC_WAIT).
constexpr int32_t Wait = 3;
/// Cursor type 4: the crosshair (IDC_CROSS).
constexpr int32_t Cross = 4;
/// Cursor type 5: the vertical arrow (IDC_UPARROW).
constexpr int32_t UpArrow = 5;
/// Cursor type 6: the four-way size cursor (IDC_SIZE).
constexpr int32_t Size = 6;
/// Cursor type 7: loaded from the file named by CursorFile; none when it cannot be loaded.
constexpr int32_t FileCursor = 7;
/// Cursor type 8: the north-west/south-east double arrow (IDC_SIZENWSE).
constexpr int32_t SizeNWSE = 8;
/// Cursor type 9: the north-east/south-west double arrow (IDC_SIZENESW).
constexpr int32_t SizeNESW = 9;
/// Cursor type 10: the west-east double arrow (IDC_SIZEWE).
constexpr int32_t SizeWE = 10;
/// Cursor type 11: the north-south double arrow (IDC_SIZENS).
constexpr int32_t SizeNS = 11;
/// Cursor type 12: the four-way move cursor (IDC_SIZEALL).
constexpr int32_t SizeAll = 12;
/// Cursor type 13: the "not allowed" cursor (IDC_NO).
constexpr int32_t NoCursor = 13;
/// Cursor type 14: the pointing hand (IDC_HAND).
constexpr int32_t Hand = 14;
/// Cursor type 15: the arrow with a small busy sign (IDC_APPSTARTING).
constexpr int32_t AppStarting = 15;
/// Cursor type 16: the arrow with a question mark (IDC_HELP).
constexpr int32_t Help = 16;

// Icon types for OGLWindowSetting.

/// Icon type 1: the standard application icon (IDI_APPLICATION).
constexpr int32_t Generic = 1;
/// Icon type 2: loaded from the file named by IconFile; none when it cannot be loaded.
constexpr int32_t FileIcon = 2;

/// Shows `pcErrorMessage` (zero-terminated Windows-1252 text) in a message box captioned "Error"
/// with an OK button, and once it is dismissed ends the process with exit code 1, so whoever
/// started the program sees the failure. Never returns; the window and context are not released
/// first.
[[noreturn]] void ThrowError(const char* pcErrorMessage);

/// Stores the cursor and icon choice for the window class, to be called before CreateOGLWindow:
/// `TypeCursor` is a cursor type 1..16 (Arrow ... Help; FileCursor loads `CurFile`), `TypeIcon`
/// an icon type (Generic, or FileIcon to load `IcoFile`). The two strings are kept by pointer,
/// not copied, and must stay valid until CreateOGLWindow; with a system cursor or icon they may
/// be empty. Also clears GLVert3fRemove and GLVert3fEnableEdit, sets FogOnOff and, when
/// MouseFree is set, takes Start and moves the cursor to (Width / 2, Height / 2) on the screen.
/// Harmless without a current rendering context.
void OGLWindowSetting(int32_t TypeCursor, const char* CurFile, int32_t TypeIcon,
                      const char* IcoFile);

/// Creates the main window titled `AppName` and its double-buffered OpenGL rendering context, made
/// current on the calling thread. Windowed: a window with a caption, system menu and minimise box
/// but no sizing border, whose outer size (caption and border included) is `AppWidth` x
/// `AppHeight` pixels. `AppFullScreen`: a caption-less pop-up covering the primary screen at its
/// current display mode, and Width and Height become the screen size. `AppBits` (0..255) is the
/// colour depth asked for, also asked for alpha, depth, stencil and accumulation bits; the
/// closest format on offer is taken. Sets Width, Height, Bits, FullScreen, HWindow, DCWindow,
/// RCWindow and Active, runs the CreateMenuBar hook and makes the status bar when the host asked
/// for them.
///
/// Every failure (window class, window, pixel format or context) ends the process through
/// ThrowError with its message, so the result is always true. Once per process: a second call
/// fails at the class registration.
bool CreateOGLWindow(const char* AppName, int32_t AppWidth, int32_t AppHeight, int32_t AppBits,
                     bool AppFullScreen);

/// Makes no context current, deletes the rendering context, releases the device context and
/// destroys the window (the window procedure sees WM_DESTROY again, clearing Active). Failures,
/// for instance a window the user already closed, are ignored; the handles keep their old values
/// but refer to nothing.
void DeleteOGLWindow();

// The three steps of CreateOGLWindow, for hosts that need them one by one.

/// Registers the "GLWindow" class (window procedure GLWndProc, the cursor and icon chosen by
/// OGLWindowSetting, the button-face background) and the "IMAGEBUTTON" class unless it exists.
/// True when "GLWindow" was registered; false when that failed, for instance because it already
/// exists.
bool WindowRegister();
/// Creates the main window titled `pcApplicationName` with Width x Height outer size, or covering
/// the screen when FullScreen (Width and Height then take the screen size), shows it with the
/// process's start-up show command and updates it. Returns the window, or 0 on failure.
HWND WindowCreate(const char* pcApplicationName);
/// Gets the device context of `hParent` into DCWindow, chooses and sets the pixel format closest
/// to the framework's request (double buffer, RGBA, Bits for colour, alpha, depth, stencil,
/// accumulation and auxiliary buffers, plus Pixel_Format_Flags), creates RCWindow and makes it
/// current. Every step runs even after an earlier one failed; returns false when no pixel format
/// was found or no context could be made.
bool WindowInit(HWND hParent);

} // namespace velvix
