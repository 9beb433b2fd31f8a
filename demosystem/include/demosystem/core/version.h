#pragma once
// The demo system's own version, apart from a production's: `--version` prints it after the
// production's, and the setup dialog's About box shows it. A macro, so that both write it into
// their texts as they are compiled.

#define DEMOSYSTEM_VERSION "v0.1.5"
