#include "state/options.h"

namespace vantorel {

namespace {
Options g_options;
}

Options& AppOptions() { return g_options; }
void ResetOptions() { g_options = Options{}; }

}  // namespace vantorel
