/*
 * Looks up an online text by key, falling back to its built-in default.
 */
#include "online/online_texts.h"

#include "state/language.h"

namespace vantorel {

std::string OnlineText(std::string_view key, std::string_view default_text) { return Translate(key, default_text); }

}  // namespace vantorel
