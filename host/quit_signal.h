#pragma once
// Ctrl-C and a polite kill (SIGINT, SIGTERM) on a run ask the app to quit, as
// its own quit does: the run ends after the frame, with the app-quit calls,
// the settings kept and the dump written.
namespace bookar {

// Installs the handlers; the program calls it once before a run.
void quitOnSignals();
// Whether one of those signals came since the handlers were installed.
bool quitSignalled();

}  // namespace bookar
