#include "BenchDisplay.h"

#include "engine/platform/native/HiddenGlContext.h"

namespace glbench {

bool BenchDisplay::Open(std::string& why) {
    static engine::HiddenGlContext context;
    // One attempt per program: a missing display does not appear between benchmarks.
    static const engine::HiddenGlContext::OpenError opened = context.Open();
    if (opened == engine::HiddenGlContext::OpenError::None) return true;
    why = "no display: " + context.Error() + " (run under xvfb-run -a)";
    return false;
}

}  // namespace glbench
