// probe.h - what the conformance probes share: `key value` output, names of messages and
// windows, a recording window procedure, message pumping with deadlines, and the handshake with
// the driver script that types and clicks for a probe.
//
// A probe uses Win32 names only, so the same source builds against our layer and against the
// system's headers. Its observations are lines `key value` on stdout, in any order; lines that
// start with `@` are requests to the driver, lines that start with `#` are comments, and
// neither is compared.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#if defined(_WIN32)
#include <windowsx.h>
#endif

// Documented values that our declarations may not carry yet. Values only, never functions:
// a probe that calls a function our layer lacks stays out of the native build instead.
#ifndef WM_NCCALCSIZE
#define WM_NCCALCSIZE 0x0083
#endif
#ifndef WM_NCACTIVATE
#define WM_NCACTIVATE 0x0086
#endif
#ifndef WM_NCPAINT
#define WM_NCPAINT 0x0085
#endif
#ifndef WA_INACTIVE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#endif
#ifndef SIZE_RESTORED
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#endif
#ifndef SWP_FRAMECHANGED
#define SWP_FRAMECHANGED 0x0020
#endif
#ifndef SM_CXDLGFRAME
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#endif
#ifndef SM_CXFRAME
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#endif
#ifndef SM_CXPADDEDBORDER
#define SM_CXPADDEDBORDER 92
#endif
#ifndef WS_EX_CLIENTEDGE
#define WS_EX_CLIENTEDGE 0x00000200L
#endif
#ifndef WS_EX_TOOLWINDOW
#define WS_EX_TOOLWINDOW 0x00000080L
#endif

namespace probe {

// Starts the probe: unbuffered output, a name for its windows' titles.
void Begin(const char* name);
// Prints one observation. Keys are dotted words without spaces; the value is the rest.
void Emit(const std::string& key, const std::string& value);
void Emit(const std::string& key, long long value);
// Prints a list as key.1, key.2, ... and key.count.
void EmitList(const std::string& key, const std::vector<std::string>& values);

std::string Hex(unsigned long long v, int digits = 8);
std::string RectText(const RECT& r);
std::string Yes(bool b);

// A message's name (WM_...), or its number in hex when the table has no name for it.
std::string MsgName(UINT msg);

// Windows get short names so that logs say "main" or "child" instead of a handle value.
void Name(HWND h, const char* name);
std::string NameOf(HWND h); // "null", a given name, or "other"

// The recording procedure: every message of the tracked set, for windows of RecordingClass(),
// is appended to Log() as "window MESSAGE details". Everything goes on to DefWindowProcA
// unless a hook (set per probe) returns true with its own result.
const char* RecordingClass();
std::vector<std::string>& Log();
void Track(UINT msg, bool on = true);
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void SetHook(Hook hook);
HWND MakeWindow(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                DWORD exStyle = 0);

// Dispatches every waiting message.
void Pump();
// Dispatches messages until `done` is true or `ms` milliseconds pass; whether `done` came true.
bool PumpUntil(const std::function<bool()>& done, int ms);

// Whether some entry of `log` starts with `prefix`.
bool Contains(const std::vector<std::string>& log, const std::string& prefix);

// Asks the driver to run `xdotool <args>` and waits (pumping messages) until it has; false when
// no driver answered in time. Screen coordinates in the arguments are never compared.
bool Drive(const std::string& args, int ms = 10000);
// Has the driver move the pointer to (x, y) of `h`'s client area (of the screen when `h` is null).
bool MovePointer(HWND h, int x, int y);
// Makes `h` the window the driver can type into: shows it, waits until the driver sees it
// viewable on the X server, and until it has the keyboard focus.
bool Ready(HWND h);

} // namespace probe
