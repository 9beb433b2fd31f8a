// Quit signals during a start-up on Windows: nothing to do (startUpSignals.h).

#include "demosystem/platform/startUpSignals.h"

namespace platform {

void endAtOnceOnQuitSignals(int) {}
void quitSignalsToMessages() {}

}  // namespace platform
