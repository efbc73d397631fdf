/*
 * Builds a clip by adding each pitch of each note as a separate voice into one interleaved float
 * buffer, which may go past 1 until the end. A voice runs from its oscillator through the optional
 * low-pass and high-pass filters, then envelope, gain and pan. Render sizes the buffer for the
 * tails, runs the echo over the finished mix, cuts out the part to keep and scales it, in that
 * order, since the peak must be measured with the echo in place. Voices share nothing but the
 * buffer, and each takes its own noise seed.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

namespace audiotool {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Also sizes the phase array that Pad and Strings use for their three and five saws, so it must
// not drop below 5.
constexpr int kMaxPartials = 8;

// Softens the corners of a naive square or saw so that high notes do not alias.
double PolyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its step per sample. The result is -1 at t = 0, back to 0
    // at t = dt, and climbs from 0 to 1 over the last dt before the wrap. Added to an upward jump
    // or subtracted from a downward one, it spreads the jump over two samples.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// The same noise on every build, so a rebuilt asset is the same file.
class Noise {
public:
    // Render counts seeds up by one; the multiplication spreads such neighbours far apart.
    // Unsigned overflow wraps by definition.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, as the low bits of such a generator repeat after short cycles.
        // Dividing by 2^23 gives 0 up to just under 2, hence -1 up to just under 1.
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_;
};

// A two-pole state-variable filter (trapezoidal), stable at any cutoff.
class Filter {
public:
    void Set(double cutoff, double rate) {
        // tan grows without bound towards half the sample rate, so the cutoff stops at 0.45 of the
        // rate, 14400 Hz at 32000. Set leaves the integrator states alone, which lets RenderPitch
        // move the cutoff in the middle of a note without a jump.
        const double g = std::tan(kPi * std::min(cutoff, rate * 0.45) / rate);
        a1_ = 1 / (1 + g * (g + kDamping));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Returns the low-pass output; high gets the high-pass one.
    double Run(double x, double& high) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        // v1 is the band-pass output and v2 the low-pass one; what they leave of the input is the
        // high-pass.
        high = x - kDamping * v1 - v2;
        return v2;
    }

private:
    static constexpr double kDamping = 1.41421356;  // Butterworth
    double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Attack, decay to the sustain level while the note is held, then release.
double Envelope(const Instrument& in, double t, double gate) {
    // The level at a time as if the note were never let go. The attack lasts at least 1 ms, which
    // also rules out a division by zero.
    auto held = [&](double at) {
        const double attack = std::max<double>(in.attack, 0.001);
        if (at < attack) return at / attack;
        at -= attack;
        if (in.decay > 0 && at < in.decay) return 1 - (1 - in.sustain) * (at / in.decay);
        return static_cast<double>(in.sustain);
    };
    if (t < gate) return held(t);
    if (in.release <= 0) return 0;
    const double u = (t - gate) / in.release;
    // The release falls in a straight line from the level reached at the gate, not from the
    // sustain level. A note of 0.05 s with an attack of 0.1 s is let go at 0.5 and fades from
    // there, without a jump.
    return u >= 1 ? 0 : held(gate) * (1 - u);
}

// A plucked string (Karplus-Strong) with a fractional delay, so high notes stay in tune.
class String {
public:
    String(double frequency, double rate, double ring, Noise& noise) {
        // Averaging two neighbouring samples in Next delays by another half sample, so that half
        // is taken off here: 32000 / 440 = 72.73 samples per period gives a delay of 72.23. The
        // floor of 2 keeps the interpolated reads behind the sample being written.
        delay_ = std::max(rate / frequency - 0.5, 2.0);
        history_.assign(static_cast<size_t>(delay_) + 4, 0.0);
        // Long enough that the first read after the burst, at n_ - delay_ - 1, is not before
        // sample 0.
        burst_ = static_cast<int64_t>(std::ceil(delay_)) + 1;
        // The loss applies once per period, and there are frequency periods in a second, so after
        // ring seconds the product is 10^-3, or -60 dB. At 440 Hz and 1.5 s it is about 0.9896.
        loss_ = std::pow(10.0, -3.0 / (std::max(ring, 0.05) * frequency));
        // A softened noise burst: the pick's strike.
        burstSamples_.resize(static_cast<size_t>(burst_));
        double soft = 0;
        for (double& b : burstSamples_) {
            soft += 0.6 * (noise.Next() - soft);
            b = soft;
        }
    }
    double Next() {
        double s;
        if (n_ < burst_) {
            s = burstSamples_[static_cast<size_t>(n_)];
        } else {
            // The average of two neighbours is a gentle low-pass, so the high overtones die away
            // before the low ones.
            s = loss_ * 0.5 * (Read(n_ - delay_) + Read(n_ - delay_ - 1));
        }
        history_[static_cast<size_t>(n_ % static_cast<int64_t>(history_.size()))] = s;
        ++n_;
        return s;
    }

private:
    double Read(double at) const {
        const double whole = std::floor(at);
        const double frac = at - whole;
        const auto size = static_cast<int64_t>(history_.size());
        const auto i = static_cast<int64_t>(whole);
        // history_ is a ring indexed by sample number. It has four entries more than the whole
        // part of the delay, so the oldest sample read here has not been overwritten yet.
        const double a = history_[static_cast<size_t>(((i % size) + size) % size)];
        const double b = history_[static_cast<size_t>((((i + 1) % size) + size) % size)];
        return a + (b - a) * frac;
    }

    double delay_;
    double loss_;
    int64_t burst_;
    int64_t n_ = 0;
    std::vector<double> history_;
    std::vector<double> burstSamples_;
};

// How long an instrument may sound after its note is let go.
double Tail(const Instrument& in) {
    // An upper bound for both the voice's frame count and the buffer's extra length; RenderPitch
    // stops sooner once the envelope has run out.
    double tail = in.release;
    if (in.wave == Wave::Pluck) tail = std::max<double>(tail, in.ring);
    return tail + 0.05;
}

// Adds one pitch of a note into the buffer, from frame `first`.
void RenderPitch(const Score& score, const Instrument& in, const Note& note, double frequency,
                 int64_t first, uint32_t seed, std::vector<float>& out) {
    const double rate = score.rate;
    const int channels = score.channels;
    const auto frames = static_cast<int64_t>((note.length + Tail(in)) * rate);
    // Frames past the buffer's end are dropped. In the second pass of a loop these are the tails
    // that the first pass has already laid over the start.
    const int64_t total = static_cast<int64_t>(out.size()) / channels;
    Noise noise(seed);
    Filter low, high;
    const bool lowPass = in.cutoff > 0;
    const bool glide = lowPass && in.cutoffEnd > 0;
    if (lowPass) low.Set(in.cutoff, rate);
    if (in.highpass > 0) high.Set(in.highpass, rate);
    const double pan = std::clamp<double>(in.pan, -1, 1);
    // Constant-power panning: the squares of the two gains add up to 1, and the centre gives 0.707
    // to each side. Mono ignores the pan.
    const double left = channels == 2 ? std::cos((pan + 1) * kPi / 4) : 1;
    const double right = channels == 2 ? std::sin((pan + 1) * kPi / 4) : 0;
    const double level = in.gain * note.velocity;
    std::unique_ptr<String> string;
    if (in.wave == Wave::Pluck) string = std::make_unique<String>(frequency, rate, in.ring, noise);
    const bool bends = in.sweep != 0 || in.vibratoDepth != 0;
    double phase[kMaxPartials] = {};
    // Piano: each partial a little sharp of its harmonic (a stiff string) and fading faster
    // the higher it is; high notes ring shorter, as on a real instrument.
    double partialStep[kMaxPartials] = {}, partialLevel[kMaxPartials] = {},
           partialFade[kMaxPartials] = {};
    int partials = 0;
    if (in.wave == Wave::Piano) {
        // Scales the ring by the square root of 261.6 Hz over the pitch, within limits: two
        // octaves up it halves, and low notes gain at most a factor of 1.41.
        const double ring =
            std::max<double>(in.ring, 0.05) * std::sqrt(std::clamp(261.6 / frequency, 0.25, 2.0));
        for (int k = 1; k <= kMaxPartials; ++k) {
            // The stretch grows with the partial's number: the eighth lies about 1.3 % above eight
            // times the pitch.
            const double fk = frequency * k * std::sqrt(1 + 0.0004 * k * k);
            // Later partials are higher still, so the first one too near half the sample rate ends
            // the list.
            if (fk > rate * 0.45) break;
            partialStep[partials] = fk / rate;
            // Softer notes have weaker overtones: at velocity 0.5 the partials above the first get
            // 0.8 of their level.
            partialLevel[partials] = std::pow(k, -1.4) * (k == 1 ? 1 : 0.6 + 0.4 * note.velocity);
            // exp(-6.9) is about 0.001, so the first partial falls by 60 dB in ring seconds; the
            // second fades 1.6 times as fast.
            partialFade[partials] = std::exp(-6.9 * (1 + 0.6 * (k - 1)) / (ring * rate));
            ++partials;
        }
    }
    double thump = 0;
    double partialEnv[kMaxPartials];
    std::fill(std::begin(partialEnv), std::end(partialEnv), 1.0);
    double modPhase = 0;
    for (int64_t i = 0; i < frames && first + i < total; ++i) {
        const double t = i / rate;
        const double env = Envelope(in, t, note.length);
        // The envelope is also 0 on the first sample of the attack, so the time must be tested
        // too, or the voice would end before it began.
        if (env <= 0 && t > note.length) break;
        double f = frequency;
        if (bends) {
            double semis = 0;
            // A sweep of 12 starts an octave up and has about 4.4 semitones left after one
            // sweepTime.
            if (in.sweep != 0)
                semis += in.sweep * std::exp(-t / std::max<double>(in.sweepTime, 1e-4));
            // The vibrato grows to its full depth over the first 0.2 s.
            if (in.vibratoDepth != 0)
                semis += in.vibratoDepth * std::min(t / 0.2, 1.0) *
                         std::sin(2 * kPi * in.vibratoRate * t);
            f *= std::pow(2.0, semis / 12);
        }
        // At most half a cycle per sample, so that the two correction ranges in PolyBlep do not
        // overlap.
        const double dt = std::min(f / rate, 0.5);
        double v = 0;
        switch (in.wave) {
            case Wave::Square: {
                const double duty = std::clamp<double>(in.duty, 0.05, 0.95);
                // The wave jumps up at phase 0 and down at duty. The second correction shifts the
                // phase so that duty lands on 0, and has the opposite sign.
                v = phase[0] < duty ? 1 : -1;
                v += PolyBlep(phase[0], dt);
                v -= PolyBlep(std::fmod(phase[0] + 1 - duty, 1.0), dt);
                break;
            }
            case Wave::Triangle:
                // Runs from -1 at phase 0 to 1 at phase 0.5 and back; with no jump in it, it needs
                // no correction.
                v = 1 - 4 * std::abs(phase[0] - 0.5);
                break;
            case Wave::Saw:
                v = 2 * phase[0] - 1 - PolyBlep(phase[0], dt);
                break;
            case Wave::Sine: {
                double pm = 0;
                if (in.fmRatio > 0) {
                    // The modulation depth fades with time, so a note starts rich in overtones and
                    // settles towards a plain sine.
                    pm = in.fmIndex * std::exp(-t / std::max<double>(in.fmDecay, 1e-3)) *
                         std::sin(2 * kPi * modPhase);
                    modPhase = std::fmod(modPhase + f * in.fmRatio / rate, 1.0);
                }
                v = std::sin(2 * kPi * phase[0] + pm);
                break;
            }
            case Wave::Noise:
                v = noise.Next();
                break;
            case Wave::Pluck:
                v = string->Next();
                break;
            case Wave::Pad:
            case Wave::Strings: {
                // Strings: five players, each a little out of tune and with a vibrato of
                // their own, so the section breathes.
                const int players = in.wave == Wave::Pad ? 3 : 5;
                for (int k = 0; k < players; ++k) {
                    // Spreads the saws evenly from -1 to 1. Five players with a detune of 12 sit
                    // at -12, -6, 0, 6 and 12 cents.
                    const double spread = (k - (players - 1) / 2.0) / ((players - 1) / 2.0);
                    double step = dt * std::pow(2.0, spread * in.detune / 1200);
                    // Each player sways by 0.2 % at a rate of its own, from 4.3 to 5.78 Hz, and k
                    // also sets where its sway starts.
                    if (in.wave == Wave::Strings)
                        step *= 1 + 0.002 * std::sin(2 * kPi * (4.3 + 0.37 * k) * t + k);
                    const double kdt = std::min(step, 0.5);
                    v += (2 * phase[k] - 1 - PolyBlep(phase[k], kdt)) / players;
                    phase[k] = std::fmod(phase[k] + kdt, 1.0);
                }
                break;
            }
            case Wave::Piano: {
                for (int k = 0; k < partials; ++k) {
                    // The partial steps were fixed before the loop, so sweep and vibrato leave a
                    // piano's pitch alone.
                    v += partialLevel[k] * partialEnv[k] * std::sin(2 * kPi * phase[k]);
                    partialEnv[k] *= partialFade[k];
                    phase[k] = std::fmod(phase[k] + partialStep[k], 1.0);
                }
                // The felt hammer: a soft thump in the first few milliseconds.
                if (t < 0.008) {
                    thump += 0.15 * (noise.Next() - thump);
                    v += 0.4 * thump * (1 - t / 0.008);
                }
                v *= 0.6;
                break;
            }
            case Wave::Brass:
                v = 2 * phase[0] - 1 - PolyBlep(phase[0], dt);
                break;
            case Wave::Bass: {
                const double saw = 2 * phase[0] - 1 - PolyBlep(phase[0], dt);
                // tanh rounds off the peaks and adds overtones. Since tanh(1.6) is about 0.92, the
                // division brings an inner sum of 1 back to about 1.
                v = std::tanh(1.6 * (0.8 * std::sin(2 * kPi * phase[0]) + 0.35 * saw)) / 0.92;
                break;
            }
        }
        // These three have advanced their phases above; a second step here would put their first
        // voice out of tune.
        if (in.wave != Wave::Pad && in.wave != Wave::Strings && in.wave != Wave::Piano)
            phase[0] = std::fmod(phase[0] + dt, 1.0);
        // The cutoff moves once in 32 samples, 1 ms at 32000, to save tan calls. It glides by
        // ratio: from 4000 to 1000 Hz it passes 2000 halfway through the note, then stays at the
        // end value during the release.
        if (glide && (i & 31) == 0)
            low.Set(in.cutoff * std::pow(in.cutoffEnd / in.cutoff, std::min(t / note.length, 1.0)),
                    rate);
        // Brass: the lips open the tone at the front of each note, louder notes brighter.
        if (in.wave == Wave::Brass && !glide && (i & 31) == 0)
            low.Set(in.cutoff *
                        (1.3 + 3.5 * note.velocity * std::min(t / 0.04, 1.0) * std::exp(-t / 0.22)),
                    rate);
        double highOut = 0;
        // Without a cutoff a Brass note stays unfiltered, whatever the step above has set.
        if (lowPass) v = low.Run(v, highOut);
        if (in.highpass > 0) {
            high.Run(v, highOut);
            v = highOut;
        }
        const double s = v * env * level;
        float* frame = &out[static_cast<size_t>((first + i) * channels)];
        frame[0] += static_cast<float>(s * left);
        if (channels == 2) frame[1] += static_cast<float>(s * right);
    }
}

// A feedback delay per channel, the right one a little longer for width.
void Echo(const Score& score, std::vector<float>& out) {
    if (score.echoTime <= 0 || score.echoMix <= 0) return;
    const int channels = score.channels;
    const size_t frames = out.size() / channels;
    for (int c = 0; c < channels; ++c) {
        // At least one frame, so the modulo below is valid. An echo of 0.25 s at 32000 takes 8000
        // frames on the left and about 8560 on the right.
        const auto delay = std::max<size_t>(
            1, static_cast<size_t>(score.echoTime * score.rate * (c == 1 ? 1.07 : 1.0)));
        std::vector<float> line(delay, 0.0f);
        for (size_t i = 0; i < frames; ++i) {
            float& x = out[i * channels + c];
            // The slot still holds what was stored delay frames ago, so it must be read before the
            // next line overwrites it. The line stores the input before the mix is added, which
            // keeps echoMix out of the feedback.
            const float wet = line[i % delay];
            line[i % delay] = x + score.echoFeedback * wet;
            x += score.echoMix * wet;
        }
    }
}

double EchoTail(const Score& score) {
    if (score.echoTime <= 0 || score.echoMix <= 0 || score.echoFeedback <= 0) return score.echoTime;
    // The time until the repeats have fallen by 60 dB, at most 4 s: a feedback of 0.5 needs about
    // 10 repeats, so 2.5 s for an echo of 0.25 s.
    return std::min(4.0, score.echoTime * std::log(0.001) / std::log(score.echoFeedback));
}

}  // namespace

Pcm Render(const Score& score) {
    Pcm pcm;
    pcm.rate = score.rate;
    pcm.channels = score.channels;
    const auto lengthFrames = static_cast<int64_t>(std::llround(score.length * score.rate));
    double tail = 0;
    for (const Instrument& in : score.instruments) tail = std::max(tail, Tail(in));
    tail += EchoTail(score) + 0.2;
    // A loop is rendered twice over; the second time round carries the first one's tails.
    const int64_t bufferFrames =
        score.loop ? 2 * lengthFrames : lengthFrames + static_cast<int64_t>(tail * score.rate);
    std::vector<float> buffer(static_cast<size_t>(bufferFrames * score.channels), 0.0f);
    // Counts on over pitches, notes and both passes, so no two voices start from the same seed.
    uint32_t seed = 1;
    for (int copy = 0; copy < (score.loop ? 2 : 1); ++copy)
        for (const Note& note : score.notes) {
            const Instrument& in = score.instruments[static_cast<size_t>(note.instrument)];
            const int64_t first =
                static_cast<int64_t>(std::llround(note.start * score.rate)) + copy * lengthFrames;
            for (double f : note.frequencies)
                RenderPitch(score, in, note, f, first, seed++, buffer);
        }
    // Runs before the cut, so the second pass of a loop also holds the echoes of the first.
    Echo(score, buffer);

    size_t begin = 0, end = buffer.size();
    if (score.loop) begin = static_cast<size_t>(lengthFrames * score.channels);
    float peak = 0;
    for (size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(buffer[i]));
    if (!score.loop) {
        // Ends where the last sound has died away, rests after it included.
        const float quiet = peak * 1e-3f;
        size_t last = 0;
        for (size_t i = 0; i < end; ++i)
            if (std::abs(buffer[i]) > quiet) last = i + 1;
        // Rounds up to a whole frame: in stereo, 7 samples become 8. For a silent clip last stays
        // 0 and the result is empty.
        end = std::min(end, (last + score.channels - 1) / score.channels * score.channels);
    }
    pcm.samples.assign(buffer.begin() + static_cast<std::ptrdiff_t>(begin),
                       buffer.begin() + static_cast<std::ptrdiff_t>(end));
    const float scale = peak > 0 ? score.gain / peak : 0.0f;
    for (float& s : pcm.samples) s *= scale;
    // Level measures the RMS itself, so the gain applied above does not decide the final loudness.
    if (score.level != 0) Level(score.level, kCeiling, pcm.samples);
    if (!score.loop) {
        // A few milliseconds of fade, so the end never clicks.
        const size_t fade = std::min<size_t>(pcm.frames(), static_cast<size_t>(score.rate / 200));
        for (size_t i = 0; i < fade; ++i)
            for (int c = 0; c < score.channels; ++c)
                pcm.samples[(pcm.frames() - 1 - i) * score.channels + c] *=
                    static_cast<float>(i) / fade;
    }
    return pcm;
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    // Takes all channels together; summing in double keeps small samples from being lost in a long
    // clip.
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

void Level(float level, float ceiling, std::vector<float>& samples) {
    const double target = std::pow(10.0, level / 20.0);
    const double knee = 0.7 * ceiling, room = ceiling - knee;
    // Bending the peaks lowers the RMS, so each pass measures and scales again, until it is within
    // 0.1 % or four passes are done. Silence is left as it is.
    for (int pass = 0; pass < 4; ++pass) {
        const double rms = Rms(samples);
        if (rms <= 0) return;
        const double scale = target / rms;
        if (std::abs(scale - 1) < 1e-3) return;
        for (float& s : samples) {
            const double x = s * scale, a = std::abs(x);
            // Up to the knee nothing changes. Above it tanh starts with slope 1, so there is no
            // corner, and it levels off at the ceiling. With a ceiling of 0.92 the knee is 0.644,
            // and 0.92 comes out as about 0.854.
            const double y = a <= knee ? a : knee + room * std::tanh((a - knee) / room);
            s = static_cast<float>(std::copysign(y, x));
        }
    }
}

}  // namespace audiotool
