#pragma once
// The framework's side of the production record: its check, which every program runs first, and
// the frames and the clock as the framework runs them for a record with a `ProductionClock`.

#include <cstdint>
#include <string>

#include "demosystem/core/production.h"

namespace demosystem {

// What is wrong with the record, first thing first, naming its field; empty when nothing is.
std::string checkProduction(const Production& production);

// The frame `runFrame` gets, with the clock advanced before it when the record has one, and the
// quit request posted past `seconds` by that clock.
void runProductionFrame(const Production& production, std::int64_t now, FrameWork work);
// Puts the production's clock at `now`: the record's `clock` started, or its `setClock`.
void setProductionClock(const Production& production, std::int64_t now, double ticksPerSecond);

}  // namespace demosystem
