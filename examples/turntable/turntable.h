#pragma once
// TURNTABLE, the example production: a painted vase turning under a light, its title card, ten
// seconds of music. Both of its programs hand this record to the demo system.

#include <demosystem/core/production.h>

extern const demosystem::Production turntable;
