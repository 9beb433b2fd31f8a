// KELVADOR as it is handed to the demo system; see production.h.

#include "productions/kelvador/production.h"

#include <cstdio>
#include <type_traits>

#include "demosystem/core/setupDialog.h"
#include "productions/kelvador/bolts.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/sequencer.h"
#include "productions/kelvador/pictures.h"
#include "productions/kelvador/soundtrack.h"

using namespace demosystem;

extern "C" const unsigned char windowIconPng[];  // icons/icon-48.png, compiled in
extern "C" const unsigned windowIconPng_size;

static_assert(std::is_trivially_copyable_v<ProductionState>, "the transport snapshots the record by copying its bytes");

namespace {

// The overlay's line: which scenes run, the whole timeline in one number.
void describeState(char* line, std::size_t size)
{
    std::snprintf(line, size, "MASK %02X", unsigned(production.sceneMask));
}

void seedBolts(std::uint32_t value) { boltSeed = value; }

}  // namespace

const Production kelvador = [] {
    Production handed;
    handed.name = "KELVADOR";
    handed.description = "a 30-second real-time demo.";
    handed.version = DEMO_VERSION;
    handed.startUp = productionStartUp;
    handed.frame = productionFrame;
    handed.runFrame = runFrame;
    handed.setClock = setClock;
    handed.seconds = productionSeconds;
    handed.state = &production;
    handed.stateSize = sizeof production;
    handed.pictures = pictureFiles;
    handed.pictureCount = pictureFileCount;
    handed.soundtrackPath = soundtrackPath;
    handed.soundStream = &soundStream;
    handed.soundWanted = &soundtrackWanted;
    handed.windowClass = "kelvador";
    handed.iconPng = windowIconPng;
    handed.iconPngSize = windowIconPng_size;
#ifdef _WIN32  // the archive's folder holds both
    handed.dataFolderHint = ", the one kelvador.exe is in";
#else
    handed.dataFolderHint = " (scripts/run in the sources), or run the installed `kelvador` command";
#endif
    handed.describeState = describeState;
    handed.seed = seedBolts;
    handed.aboutText = demoSystemAboutText;
    // The capture tool is demo-capture as built; the Debian package installs it as
    // kelvador-capture and builds it with that name (CMakeLists.txt: DEMO_INSTALLED_CAPTURE).
    handed.captureCommand = KELVADOR_CAPTURE_COMMAND;
    handed.captureExamples =
        "  " KELVADOR_CAPTURE_COMMAND " --video demo.mp4                   the whole production with its soundtrack\n"
        "  " KELVADOR_CAPTURE_COMMAND " --frames shots --from 2 --to 3     frames 2 s to 3 s as PNG files\n"
        "  " KELVADOR_CAPTURE_COMMAND " --at 19.5 flyby.png --size 1280x720\n"
        "  " KELVADOR_CAPTURE_COMMAND " --at 5 grid.png --space 4:6        with the space bar held from 4 s to 6 s\n"
        "  " KELVADOR_CAPTURE_COMMAND " --scale 3 --video demo-1920x1440.mp4\n";
    return handed;
}();
