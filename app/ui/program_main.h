#pragma once
// The program entry: takes the command-line paths, builds the application, creates the globals
// and opens the start window; everything after that happens in event handlers.

namespace vantorel {

class QtServices;

// Returns 0 once the last window of the program has closed.
int ProgramMain(int argc, char** argv);

// The service implementation the running program installed, or null (tests).
QtServices* ProgramQtServices();

}  // namespace vantorel
