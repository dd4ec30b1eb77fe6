#pragma once

#include "vitals/SystemSnapshot.h"

#include <optional>
#include <QString>

// The one-line verdict on the live vitals that the sidebar's status line and the menu-bar panel's
// header show beside a dot, and what those lines and Home's body say before there is one.
namespace VerdictText {

struct Line {
    QString text;
    // The dot's level, SystemSnapshot::headlineLevel (0 calm, 1 strained, 2 hot); none while the
    // first sample is being read, when the dot is neutral.
    std::optional<int> level;

    bool operator==(const Line&) const = default;
};

// The sample's headline and level; with none yet (AppState::snapshot before the first sample),
// the reading line with no level.
Line line(const std::optional<SystemSnapshot>& snapshot);

// "Reading your Mac's vitals…"
QString readingVitals();

} // namespace VerdictText
