// Easing curves for tweens: how far along its change a tween is at each moment of its time.
#pragma once

namespace engine {

// The standard curves (Robert Penner's formulas). Default is ease-out quad: fast at first,
// settling gently, which suits most interface and tile motion.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Default = OutQuad,
};

// The eased progress at time t (0 … 1, clamped). 0 and 1 map exactly to 0 and 1, so a tween
// lands on its end value; the back curves overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
