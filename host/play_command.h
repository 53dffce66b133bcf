#pragma once
// `bookar play`: the app as `bookar run` runs it, live in a window that
// shows the rendered screen and takes the mouse and keys as the reader's
// touches and keys (host/play_events.h).
#include <ostream>

#include "host/run_command.h"

namespace bookar {

// Returns the exit code as runApp does; 1, with one line on err, when no
// window can be opened.
int playApp(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bookar
