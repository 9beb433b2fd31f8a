// Quit signals during a start-up on Windows: nothing to do (startUpSignals.h).

#include "platform/startUpSignals.h"

namespace demosystem::platform {

void endAtOnceOnQuitSignals(int) {}
void quitSignalsToMessages() {}

}  // namespace demosystem::platform
