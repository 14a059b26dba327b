#pragma once
// Flags that keep a drawing run and an exit from stepping on each other. An exit asked for
// during a run only becomes pending; every drawer checks ExitPending() after its per-fix
// pause and returns early, the run unwinds, and then the exit goes ahead.
namespace vantorel {

bool ExitPending();
void SetExitPending(bool pending);

}  // namespace vantorel
