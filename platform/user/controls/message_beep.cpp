// The warning sound that goes with a message box. There is no system sound
// scheme to play from; the box that follows is the signal.
#include "platform/user/controls/controls.h"

BOOL MessageBeep(UINT) { return TRUE; }
