#include "vitals/VerdictText.h"

#include "platform/TextConstant.h"
#include "vitals/SystemSnapshot.h"

namespace VerdictText {

Line line(bool hasFirstSample, const SystemSnapshot& snapshot) {
    if (!hasFirstSample)
        return {readingVitals(), std::nullopt};
    return {snapshot.headline(), snapshot.headlineLevel()};
}

PENDREL_TEXT(readingVitals, "Reading your Mac's vitals…")

} // namespace VerdictText
