#pragma once

class QWidget;

// What stands over a window while its content changes under it: the dialogs, sheets, alerts,
// menus and popovers its screens opened. None of them runs an event loop of its own (a nested
// loop is an owner a section switch could destroy under it), so a window that drops a screen
// closes them first, and each answers as when the user dismisses it: a dialog is rejected, a
// menu closes with nothing chosen.
//
// Main thread only.
namespace QKModal {

// Closes every window on show that belongs to `window` (its parent chain reaches it) and is a
// popup, a dialog, a sheet, a tool window or modal: the innermost first. Other top-level windows
// (a settings window, the tray's panel) stay. Returns how many it closed.
int closeOver(QWidget* window);

} // namespace QKModal
