// The stand-in for MS-DOS, the PC BIOS, video memory and the timer tick.
// Everything above the seam talks to the machine through this header only
// (one header per topic below it), and cannot tell the real terminal from
// the headless console.
#pragma once

#include "platform/dos_clock.h"
#include "platform/dos_files.h"
#include "platform/dos_keys.h"
#include "platform/dos_lock.h"
#include "platform/dos_program.h"
#include "platform/dos_receiver.h"
#include "platform/dos_video.h"
