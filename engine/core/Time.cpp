/*
 * Checks the two clock settings before storing them; a refused value leaves the previous one in
 * force.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Log.h"

namespace dw {

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::warning("Time scale {} refused: it must be a finite number of at least 0", scale);
        return;
    }
    timeScale_ = scale;
}

void Time::setFixedDeltaTime(float step) {
    // Zero is refused here, though the time scale accepts it.
    if (!std::isfinite(step) || step <= 0.0f) {
        Log::warning("Fixed step {} refused: it must be a finite number above 0", step);
        return;
    }
    fixedDeltaTime_ = step;
}

}  // namespace dw
