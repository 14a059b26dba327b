/*
 * Holds the single AppGlobals; ResetGlobals restores every field's default.
 */
#include "state/globals.h"

namespace vantorel {

namespace {
AppGlobals g_globals;
}

AppGlobals& Globals() { return g_globals; }
void ResetGlobals() { g_globals = AppGlobals{}; }

}  // namespace vantorel
