/*
 * Steps frames of fixed length and lets the command source drive the run.
 */
#include "engine/platform/headless/HeadlessHost.h"

namespace engine {

void HeadlessHost::Run() {
    while (source_ && !Finished() && source_()) {
    }
}

void HeadlessHost::StepFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) Frame(kStepSeconds);
}

}  // namespace engine
