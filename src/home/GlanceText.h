#pragma once

#include "home/HomeTone.h"

#include <QList>
#include <QString>

struct SystemSnapshot;

// The home screen's four at-a-glance tiles: one plain sentence each for storage, memory,
// performance and temperature, with a level colour: each tile's figure as LiveVerdict judges it,
// attention orange and alert red (the headroom score weighs the same measures by a table of its
// own, as a score).
namespace GlanceText {

struct Tile {
    QString symbol;
    HomeTone tone = HomeTone::Green;
    QString title;
    QString message;
    QString figure;

    bool operator==(const Tile&) const = default;
};

// Grey "still being measured" while the volume reports no size; else by LiveVerdict::storage.
// The figure is the free space in every case.
Tile storage(const SystemSnapshot& snapshot);
// Orange when LiveVerdict::memory is not calm.
Tile memory(const SystemSnapshot& snapshot);
// Orange when LiveVerdict::cpu is not calm.
Tile performance(const SystemSnapshot& snapshot);
// By thermal pressure, as LiveVerdict::thermal: fair orange, serious and critical red, the rest
// green.
Tile temperature(const SystemSnapshot& snapshot);
// "CPU around 62°C · Warm" with a CPU temperature, else "System thermal pressure: warm".
QString temperatureFigure(const SystemSnapshot& snapshot);

// Storage, Memory, Performance, Temperature.
QList<Tile> tiles(const SystemSnapshot& snapshot);

// The section's heading, "Your Mac at a glance".
QString title();

} // namespace GlanceText
