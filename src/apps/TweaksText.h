#pragma once

#include <QString>

// The words of the tweaks screen and service.
namespace TweaksText {

QString title();
QString reading();
QString introduction();
QString restoreButton();
QString restoreNote();
QString alertTitle();
// The line under the introduction: where the switches are kept, and that the desktop is not
// changed by them.
QString storeLine();
// What the error alert says when the defaults tool (named by its file name) could not be started
// at all: it is not where the app was installed, or cannot be run.
QString toolMissing(const QString& tool);
// What the error alert says when the defaults tool refused a change without saying why.
QString changeNotSaved();
// What the error alert says when the change went through but the tool could not read the setting
// back, so the switch shows what was last read instead of what the change made.
QString stateNotReadBack();
// What a switch says (to assistive technology, beside its turning indicator) while the tool has
// not answered yet.
QString saving();
// The line under "Restore all defaults" while it runs: the switches done of those it turns off
// (none to turn off: only that it runs).
QString restoring(int done, int total);

} // namespace TweaksText
