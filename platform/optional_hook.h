#pragma once

#include <functional>

namespace vantorel {

// The windows install the app routines' hooks; a test or an unattended run leaves some out, and a
// hook left out is a step with nothing to do.
inline void RunHook(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace vantorel
