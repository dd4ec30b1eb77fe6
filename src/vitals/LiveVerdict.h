#pragma once

struct SystemSnapshot;

// The one judgement of a sample's live figures that every screen shows beside them: Home's
// banner and tiles, the sidebar's and the menu-bar panel's line and dot, the health report's
// score colour and its Performance row, and the assistant's answers. Each figure is judged once
// here, with the cut points below, and the sample's level is the worst of its figures, so no two
// screens can read one sample two ways.
namespace LiveVerdict {

enum class Level {
    Calm,      // nothing past a cut point
    Attention, // busy, filling up or warm: worth a look
    Alert,     // hot, or the home volume nearly full
};

// The cut points, each strict (a figure exactly on one is on the calmer side).
inline constexpr double cpuBusyPercent = 70.0;  // CPU above: attention
inline constexpr double memoryUsedShare = 0.7;  // memory used ÷ total above: attention
inline constexpr double diskFreeTight = 0.2;    // share of the volume free below: attention
inline constexpr double diskFreeCritical = 0.1; // below: alert
// Thermal pressure: fair is attention, serious and critical alert; nominal and unknown calm.

Level cpu(const SystemSnapshot& snapshot);
// Calm when the sample has no memory total.
Level memory(const SystemSnapshot& snapshot);
// By SystemSnapshot::diskFreeFraction; calm while the volume reports no size (not yet measured).
Level storage(const SystemSnapshot& snapshot);
Level thermal(const SystemSnapshot& snapshot);
// The worst of the four.
Level level(const SystemSnapshot& snapshot);

// The share of memory in use, 0 when the sample has no total.
double memoryUsed(const SystemSnapshot& snapshot);

} // namespace LiveVerdict
