#pragma once
// The production's two callbacks, registered with the demo system by the entry point.

void productionStartUp(char* title);
void productionFrame(char* title);
