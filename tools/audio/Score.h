// A piece of music or a sound effect as written in a .score or .sfx file: instruments of the
// synthesiser and the notes they play, in seconds.
#pragma once

#include <string>
#include <vector>

namespace audiotool {

enum class Wave { Square, Triangle, Saw, Sine, Noise, Pluck, Pad, Piano, Strings, Brass, Bass };

// One voice of the synthesiser and how it shapes each note.
struct Instrument {
    std::string name;
    Wave wave = Wave::Square;
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;  // seconds, level
    float gain = 0.5f;
    float pan = 0;                            // -1 left … 1 right
    float duty = 0.5f;                        // square: pulse width
    float detune = 12;                        // pad: cents between its three saws
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    float cutoff = 0, cutoffEnd = 0;          // low-pass in Hz (0: none); glides over a note
    float highpass = 0;                       // Hz (0: none)
    float sweep = 0,
          sweepTime = 0.05f;  // semitones above the note, falling with this time constant
    float fmRatio = 0, fmIndex = 0, fmDecay = 0.5f;  // sine: modulator ratio, depth, fade
    float ring = 1.5f;  // pluck, piano: seconds for the note to fade by 60 dB
};

// One note (or a chord) at a time on the score's clock.
struct Note {
    int instrument = 0;
    double start = 0, length = 0;  // seconds
    std::vector<double> frequencies;
    float velocity = 1;
};

struct Score {
    std::string name;
    double tempo = 120;  // beats per minute
    int beatsPerBar = 4;
    bool loop = false;  // the end runs seamlessly into the start
    int rate = 32000;   // samples per second
    int channels = 2;
    float gain = 0.9f;  // peak level after normalising
    // Loudness instead: the clip's RMS in dBFS (0: none), its peaks held under kCeiling by a
    // soft limiter. Music is levelled this way, so tracks sound equally loud where they play.
    float level = 0;
    float echoTime = 0, echoFeedback = 0, echoMix = 0;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
    double length = 0;  // seconds, the sum of the played patterns
};

// Reads a score. On a mistake, returns false and says where in error ("T1.score:12: …").
bool ParseScore(const std::string& text, const std::string& fileName, Score& out,
                std::string& error);

}  // namespace audiotool
