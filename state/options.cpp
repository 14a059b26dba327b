/*
 * Holds the one default-initialised options object and maps the radii drawing choice onto the
 * radii file mode a b-deck uses.
 */
#include "state/options.h"

#include "tracks/radii_converter.h"

namespace vantorel {

namespace {
Options g_options;
}

Options& AppOptions() { return g_options; }
void ResetOptions() { g_options = Options{}; }

std::optional<RadiiMode> RadiiFileMode(RadiiDrawing radii) {
  switch (radii) {
    case RadiiDrawing::kAll:
      return RadiiMode::kAll;
    case RadiiDrawing::kLast:
      return RadiiMode::kLast;
    case RadiiDrawing::kTropicalPart:
      return RadiiMode::kTropical;
    // These fall through to the empty result.
    case RadiiDrawing::kOff:
    case RadiiDrawing::kUnmarked:
      break;
  }
  return std::nullopt;
}

}  // namespace vantorel
