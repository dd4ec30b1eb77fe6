#pragma once

#include <optional>
#include <QString>

struct SystemSnapshot;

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

// The snapshot's headline and level once the first sample is in; before it, the reading line
// with no level. The empty snapshot that stands in before the first sample reads as a calm,
// healthy machine, so nothing may be said from it.
Line line(bool hasFirstSample, const SystemSnapshot& snapshot);

// "Reading your Mac's vitals…"
QString readingVitals();

} // namespace VerdictText
