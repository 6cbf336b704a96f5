/// \file
/// The "IMAGEBUTTON" control: a push button drawn from three pictures (normal, hover, pressed),
/// whose window takes the shape of the normal picture (magenta, 0xFF00FF, cut out), and which
/// posts WM_COMMAND with its identifier as wParam (lParam 0) to its parent when clicked. A host
/// creates one as a child window of class "IMAGEBUTTON" with the identifier as hMenu, once the
/// class is registered (CreateOGLWindow does it); the pictures are BMPType + "N.BMP", "H.BMP" and
/// "P.BMP", read when the button is created, and the button takes the normal picture's size. All
/// per-button state lives in window properties, released when the button is destroyed.
#pragma once

#include <string>

#include "platform/win32.h"

namespace velvix {

/// The class name, "IMAGEBUTTON".
extern const char* const szHoverClass;
/// Name of the button property holding the memory DC with the normal picture ("NORMALBITMAP").
extern const char* const NormalBmp;
/// Name of the button property holding the memory DC with the hover picture ("HOVERBITMAP").
extern const char* const HoverBmp;
/// Name of the button property holding the memory DC with the pressed picture ("PRESSBITMAP").
extern const char* const PressBmp;
/// Name of the button property holding its state ("HOVERMODEBYTE"): 1 normal, 2 hover, 3
/// pressed; 0 when absent.
extern const char* const HoverMode;
/// Name of the button property holding its hit region ("HOVERBUTTONREGION"), in picture
/// coordinates; absent when the shape could not be built.
extern const char* const ButtonRgn;

/// Prefix of the picture file names of buttons created from now on, relative to the current
/// directory; empty at start, so the names are N.BMP, H.BMP and P.BMP. The host sets it.
extern std::string BMPType;
/// The class record used to look the class up and to register it.
extern WNDCLASSEXA WindowClassEx;

/// The window procedure of the "IMAGEBUTTON" class, called by the system only: creation loads
/// the pictures, sizes and shapes the button; the mouse switches between the normal, hover and
/// pressed pictures (capturing the mouse while the pointer is over it); a left button released
/// while the pressed picture shows posts WM_COMMAND to its parent; destruction releases the DCs
/// and the region.
LRESULT CALLBACK HoverButtonHandler(HWND Wnd, UINT iMsg, WPARAM wParam, LPARAM lParam);

/// Registers the "IMAGEBUTTON" class unless it exists; WindowRegister calls it, so hosts that
/// use CreateOGLWindow need not. Failure is not reported.
void RegisterImageButtonClass();

} // namespace velvix
