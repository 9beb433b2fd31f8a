// The record's own rules: what a production must hand over, checked before any program starts it,
// and the clock the framework keeps for a production that hands over a `ProductionClock`.

#include "core/productionRecord.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "demosystem/platform/events.h"

namespace demosystem {

namespace {

// The decorated window title "(name) -- [WxH^C^D]" must fit the demo system's 64 bytes.
constexpr std::size_t maxProgramNameLength = 40;

bool inside(const void* part, std::size_t partSize, const void* whole, std::size_t wholeSize)
{
    const auto* begin = static_cast<const unsigned char*>(whole);
    const auto* at = static_cast<const unsigned char*>(part);
    return at >= begin && at + partSize <= begin + wholeSize;
}

}  // namespace

// Each answer starts with the field it is about.
std::string checkProduction(const Production& production)
{
    if (!production.programName || !production.programName[0] ||
        std::strlen(production.programName) > maxProgramNameLength)
        return "programName must have 1 to 40 characters: it names the programs and heads the window title";
    if (!production.runFrame)
        return "runFrame is missing: every program draws and advances the production's frames through it";
    if (!(production.seconds > 0) || !std::isfinite(production.seconds)) {
        char got[32];
        std::snprintf(got, sizeof got, "%g", double(production.seconds));
        return std::string("seconds must be above 0: it is the production's length (got ") + got + ")";
    }
    if (!production.state) return "state is missing: the developer mode and capture seek by copying the state record";
    if (production.stateSize == 0) return "stateSize is 0: say how many bytes the state record has (sizeof state)";
    if (production.clock && !inside(production.clock, sizeof *production.clock, production.state, production.stateSize))
        return "clock lies outside the state record: a seek could not take the clock back with the state";
    if (!production.clock && !production.setClock)
        return "setClock is missing, and clock too: the programs cannot start the production's clock";
    if (production.clock && production.setClock)
        return "setClock goes with no clock: with clock the framework sets it, leave setClock out";
    if (production.clock && production.frame)
        return "frame goes with no clock: with clock the framework's frame advances it, leave frame out";
    if (!production.pictures != (production.pictureCount == 0))
        return "pictureCount and pictures go together: give both or neither";
    return {};
}

void runProductionFrame(const Production& production, std::int64_t now, FrameWork work)
{
    if (production.clock) production.clock->advanceTo(now);
    production.runFrame(now, work);
    // Posted again every frame until the main loop takes it; this frame is still drawn.
    if (production.clock && production.clock->seconds > production.seconds) platform::postQuitMessage(0);
}

void setProductionClock(const Production& production, std::int64_t now, double ticksPerSecond)
{
    if (production.clock)
        production.clock->start(now, ticksPerSecond);
    else
        production.setClock(now, ticksPerSecond);
}

}  // namespace demosystem
