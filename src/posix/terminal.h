// The real terminal behind the console, through its terminfo entry: the
// pieces of the back end from the bottom up, each using only those before
// it. The console's glue, the tests and the benchmarks take it whole.
#pragma once

#include "posix/terminal_entry.h"
#include "posix/terminal_output.h"
#include "posix/terminal_size.h"
#include "posix/terminal_draw.h"
#include "posix/terminal_modes.h"
#include "posix/terminal_input.h"
