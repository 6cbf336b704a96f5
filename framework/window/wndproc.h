/// \file
/// The window procedure that turns the main window's messages into framework state (Active, the
/// key table, mouse flags, camera angles and distance), and the message pump that hands it at
/// most one queued message per frame.
#pragma once

#include "platform/win32.h"

namespace velvix {

/// Window procedure of the "GLWindow" class, called by the system only (inside SetGLMsg, and
/// while the window is created and destroyed). WM_CREATE sets Active and WM_DESTROY clears it
/// and posts the quit message; Escape (WM_KEYDOWN VK_ESCAPE) sends WM_DESTROY at once; other
/// key presses and releases set and clear their SetKey entries, a release also clears
/// MouseFree; left and right button presses capture the mouse and anchor a drag, releases free
/// the capture; mouse moves turn the camera during a left drag or free look and move it during a
/// right drag (see state.h for the amounts); WM_CONTEXTMENU and WM_COMMAND go to the host's
/// hooks when ShowMenuBar is set. WM_COMMAND, WM_PAINT, WM_CREATE, WM_DESTROY and Escape return
/// 0; everything else also goes to DefWindowProcA, whose result is returned.
LRESULT CALLBACK GLWndProc(HWND Window, UINT AMessage, WPARAM WParam, LPARAM LParam);

/// The message pump: handles at most one queued message (taken off the queue into Msg_,
/// translated and dispatched) and returns at once when none is waiting, so the frame loop never
/// blocks. Called by the frame loop once per frame; with several messages waiting each waits a
/// frame more. A quit message is taken like any other and has no effect of its own.
void SetGLMsg();

} // namespace velvix
