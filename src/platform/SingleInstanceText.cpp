#include "platform/SingleInstanceText.h"

#include "platform/TextConstant.h"

namespace SingleInstanceText {

PENDREL_TEXT(alertTitle, "Pendrel Is Already Running")
PENDREL_TEXT(notAnswering, "Pendrel is already running but did not answer. Quit it, or end it "
                           "from a system monitor if it does not respond, then open Pendrel "
                           "again.")

} // namespace SingleInstanceText
