#include "online/online_texts.h"

namespace vantorel {

// The language layer is not part of the core yet; until it is, the defaults are shown.
std::string OnlineText(std::string_view /*key*/, std::string_view default_text) { return std::string(default_text); }

}  // namespace vantorel
