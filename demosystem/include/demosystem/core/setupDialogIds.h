#pragma once
/* The setup dialog's identifiers: its template, its picture and its controls. demo.rc (which the
   resource compiler reads, so plain #defines) and setupDialog.h take them from here; the GTK
   dialog's setupDialog.ui names its controls by the same numbers, which a test holds to these. */

#define SETUP_DIALOG 101
#define SETUP_PICTURE 103

#define SETUP_START 1000
#define SETUP_ABORT 1001
#define SETUP_FULLSCREEN 1002
#define SETUP_SOUND 1003
#define SETUP_ABOUT 1004
#define SETUP_640X480 1005
#define SETUP_ZBUFFER32 1006
#define SETUP_800X600 1008
#define SETUP_1024X768 1009
#define SETUP_1280X1024 1010
#define SETUP_MODE32 1011
