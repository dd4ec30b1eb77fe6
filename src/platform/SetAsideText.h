#pragma once

#include "platform/SetAside.h"

#include <QString>

// The words of a file set aside, the same on every screen.
namespace SetAsideText {

// The alert's title for every screen.
QString title();
// The one line a screen shows: what could not be read, that it starts afresh, and where the
// unreadable copy was kept.
QString line(const SetAside& aside);

} // namespace SetAsideText
