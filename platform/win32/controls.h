// controls.h - comctl32: the status-bar common control.
//
// Part of platform/win32.h, which includes it on every system but Windows; include that header,
// not this one.
#pragma once

#include "platform/win32/base.h"
#include "platform/win32/user.h"

// Status-bar common control.
#define STATUSCLASSNAMEA "msctls_statusbar32"
#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_SETTEXT SB_SETTEXTA

extern "C" {

// comctl32
void WINAPI InitCommonControls(void);
HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID);

} // extern "C"
