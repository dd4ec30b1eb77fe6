#include "vitals/VerdictText.h"

#include "platform/TextConstant.h"

namespace VerdictText {

Line line(const std::optional<SystemSnapshot>& snapshot) {
    if (!snapshot)
        return {readingVitals(), std::nullopt};
    return {snapshot->headline(), snapshot->headlineLevel()};
}

PENDREL_TEXT(readingVitals, "Reading your Mac's vitals…")

} // namespace VerdictText
