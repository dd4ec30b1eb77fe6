#include "vitals/LiveVerdict.h"

#include "vitals/SystemSnapshot.h"

#include <algorithm>

namespace LiveVerdict {

Level cpu(const SystemSnapshot& s) {
    return s.cpuPercent > cpuBusyPercent ? Level::Attention : Level::Calm;
}

double memoryUsed(const SystemSnapshot& s) {
    return s.memTotalBytes == 0 ? 0.0 : double(s.memUsedBytes) / double(s.memTotalBytes);
}

Level memory(const SystemSnapshot& s) {
    return memoryUsed(s) > memoryUsedShare ? Level::Attention : Level::Calm;
}

Level storage(const SystemSnapshot& s) {
    if (s.diskTotalBytes < 1)
        return Level::Calm;
    const double free = s.diskFreeFraction();
    if (free < diskFreeCritical)
        return Level::Alert;
    if (free < diskFreeTight)
        return Level::Attention;
    return Level::Calm;
}

Level thermal(const SystemSnapshot& s) {
    using P = ThermalSnapshot::Pressure;
    switch (s.thermal.pressure) {
    case P::Fair:
        return Level::Attention;
    case P::Serious:
    case P::Critical:
        return Level::Alert;
    case P::Nominal:
    case P::Unknown:
        break;
    }
    return Level::Calm;
}

Level level(const SystemSnapshot& s) {
    return std::max({cpu(s), memory(s), storage(s), thermal(s)});
}

} // namespace LiveVerdict
