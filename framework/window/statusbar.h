/// \file
/// The optional status bar along the bottom of the main window, made with the status-bar common
/// control when the host sets ShowStatusBar before CreateOGLWindow.
#pragma once

#include "platform/win32.h"

namespace velvix {

/// Creates the status bar as a child of `Parent` showing "Percorso file" (also written into
/// FileName), with MaxStatusItem parts (taken within 0..20) whose right edges are copied from
/// StatusItem[1..] into Edges. Returns its handle, also kept in AWnd, or 0 when the control
/// could not be made. CreateOGLWindow calls it when ShowStatusBar is set.
HWND CreateStatusBar(HWND Parent);

} // namespace velvix
