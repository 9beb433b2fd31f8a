#pragma once
// KELVADOR: its two callbacks, and the whole production as the demo system takes it
// (demosystem/core/production.h), which its programs hand to runDemo and runCapture.

#include "demosystem/core/production.h"

void productionStartUp(char* title);
void productionFrame(char* title);

extern const demosystem::Production kelvador;
