/*
 * Turns the text of a score into a Score whose notes are timed in seconds. ParseScore hands the
 * text to a Parser, which fills the Score as it reads: outside a pattern, lines set values, define
 * instruments or queue patterns; inside one, they only collect tokens. The pattern's end line
 * turns those tokens into notes timed in beats, and once the text is read, the queued patterns are
 * laid end to end and converted to seconds. Instruments must therefore be defined before a pattern
 * uses them, and patterns before a play line names them. The first error stops the parse and is
 * reported with its line number.
 */
#include "Score.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace audiotool {

namespace {

// A note of a pattern, in beats from the pattern's start.
struct PatternNote {
    // An index into Score::instruments, which is why instruments may only be appended there.
    int instrument;
    double start, length;
    // More than one frequency makes a chord: the notes share one start, length and velocity.
    std::vector<double> frequencies;
    float velocity;
};

// Holds the notes of all parts, one part after the other, so they are not sorted by time. beats is
// the length that all the parts agree on, and rests at the end count towards it.
struct Pattern {
    double beats = 0;
    std::vector<PatternNote> notes;
};

// Runs of separators give no empty words, so "a  b" is two words and an empty line gives none.
// Splitting by space also splits at tabs and carriage returns, which lets files with Windows line
// ends parse alike.
std::vector<std::string> Split(const std::string& line, char by = ' ') {
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (c == by || (by == ' ' && (c == '\t' || c == '\r'))) {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// A count of beats for a message: "3", "2.5".
std::string Beats(double beats) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", beats);
    return text;
}

// The whole text must be one finite number: "3x" fails because parsing stops before the end, and
// "inf" and "nan", which from_chars accepts, fail the last test. from_chars also ignores the
// locale, so the decimal sign is a point everywhere.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && !text.empty() && std::isfinite(out);
}

bool ParseFloat(const std::string& text, float& out) {
    double d = 0;
    if (!ParseDouble(text, d)) return false;
    out = static_cast<float>(d);
    return true;
}

// "1", "0.5" or "1/3".
bool ParseBeats(const std::string& text, double& out) {
    const size_t slash = text.find('/');
    // Zero and negative lengths are refused here and in the fraction below, so every note or rest
    // moves time forward. ParsePart relies on that to tell an empty stretch from a filled one.
    if (slash == std::string::npos) return ParseDouble(text, out) && out > 0;
    double top = 0, bottom = 0;
    if (!ParseDouble(text.substr(0, slash), top) || !ParseDouble(text.substr(slash + 1), bottom) ||
        top <= 0 || bottom <= 0)
        return false;
    out = top / bottom;
    return true;
}

// "C4", "F#3", "Bb5"; "x" is an unpitched hit (C4). Equal temperament, A4 = 440 Hz.
bool ParsePitch(const std::string& text, double& frequency) {
    // Semitones above C within one octave.
    static const std::map<char, int> kSteps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
    if (text == "x") {
        frequency = 261.6255653;
        return true;
    }
    if (text.empty() || !kSteps.count(text[0])) return false;
    int semitone = kSteps.at(text[0]);
    size_t i = 1;
    // Accidentals may be repeated and add up: "Bb5" gives 11 - 1 = 10, "F##3" gives 5 + 2 = 7.
    for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i)
        semitone += text[i] == '#' ? 1 : -1;
    int octave = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data() + i, end, octave);
    if (error != std::errc() || at != end || i == text.size() || octave < 0 || octave > 9)
        return false;
    // MIDI numbering, where C4 is 60: A4 gives 12 * 5 + 9 = 69, and so exactly 440 Hz. A flat can
    // cross the octave: "Cb4" gives 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool ParseWave(const std::string& text, Wave& wave) {
    static const std::map<std::string, Wave> kWaves{
        {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
        {"sine", Wave::Sine},     {"noise", Wave::Noise},       {"pluck", Wave::Pluck},
        {"pad", Wave::Pad},       {"piano", Wave::Piano},       {"strings", Wave::Strings},
        {"brass", Wave::Brass},   {"bass", Wave::Bass}};
    auto it = kWaves.find(text);
    if (it == kWaves.end()) return false;
    wave = it->second;
    return true;
}

// key=value with one number, or two or three joined by commas.
bool ParseSetting(const std::string& word, Instrument& in, std::string& why) {
    // Everything is checked before the first field is written, so a refused word leaves the
    // instrument as it was.
    const size_t eq = word.find('=');
    if (eq == std::string::npos) {
        why = "expected key=value, got \"" + word + "\"";
        return false;
    }
    const std::string key = word.substr(0, eq);
    const std::vector<std::string> parts = Split(word.substr(eq + 1), ',');
    std::vector<float> v;
    for (const std::string& p : parts) {
        float f = 0;
        if (!ParseFloat(p, f)) {
            why = "\"" + word + "\": not a number";
            return false;
        }
        v.push_back(f);
    }
    // Built on each call because it points into this particular instrument. The length of each
    // list is the count of numbers the key takes, in that order: "vibrato=5,0.1" sets the rate to
    // 5 and the depth to 0.1. A new setting needs only a row here.
    const std::map<std::string, std::vector<float*>> kKeys{
        {"a", {&in.attack}},
        {"d", {&in.decay}},
        {"s", {&in.sustain}},
        {"r", {&in.release}},
        {"gain", {&in.gain}},
        {"pan", {&in.pan}},
        {"duty", {&in.duty}},
        {"detune", {&in.detune}},
        {"vibrato", {&in.vibratoRate, &in.vibratoDepth}},
        {"cutoff", {&in.cutoff}},
        {"cutoffend", {&in.cutoffEnd}},
        {"highpass", {&in.highpass}},
        {"sweep", {&in.sweep, &in.sweepTime}},
        {"fm", {&in.fmRatio, &in.fmIndex, &in.fmDecay}},
        {"ring", {&in.ring}},
    };
    auto it = kKeys.find(key);
    if (it == kKeys.end()) {
        why = "unknown setting \"" + key + "\"";
        return false;
    }
    // The count must match exactly: "fm=2,3" is refused, since fm takes three, and "a=" is refused
    // because it gives none.
    if (v.size() != it->second.size()) {
        why = "\"" + key + "\" takes " + std::to_string(it->second.size()) + " number(s)";
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) *it->second[i] = v[i];
    return true;
}

// Reads a score line by line, collecting patterns until the play lines put them in order.
class Parser {
public:
    // Keeps a reference to the score and writes into it while reading, so the score must outlive
    // the parser and is left half filled when Run fails.
    Parser(const std::string& fileName, Score& score) : file_(fileName), score_(score) {}

    bool Run(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so that messages give the line's
            // true place in the file.
            ++lineNo_;
            // A comment starts with a "#" that begins a word; F#4 is a pitch.
            for (size_t hash = line.find('#'); hash != std::string::npos;
                 hash = line.find('#', hash + 1))
                if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                    // In "F#4:1 # hold" the first "#" follows a letter and is passed over; the
                    // second follows a space, and the line is cut there.
                    line.erase(hash);
                    break;
                }
            std::vector<std::string> words = Split(line);
            if (words.empty()) continue;
            if (!Line(words)) return false;
        }
        if (inPattern_) return Fail("pattern \"" + patternName_ + "\" has no end");
        // A play line without names queues nothing, so it ends up here as well.
        if (order_.empty()) return Fail("nothing to play (no play line)");
        return Finish();
    }

    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const std::string& why) {
        error_ = file_ + ":" + std::to_string(lineNo_) + ": " + why;
        return false;
    }

    // Within a pattern, every line but "end" is taken as a part, its first word as an instrument
    // name. Settings and play lines therefore have to stand outside patterns.
    bool Line(const std::vector<std::string>& w) {
        if (inPattern_) {
            if (w[0] == "end") return EndPattern();
            return PartLine(w);
        }
        const std::string& key = w[0];
        if (key == "instrument") return InstrumentLine(w);
        if (key == "pattern") {
            if (w.size() != 2) return Fail("usage: pattern NAME");
            if (patterns_.count(w[1])) return Fail("pattern \"" + w[1] + "\" again");
            inPattern_ = true;
            patternName_ = w[1];
            // The collected tokens of the previous pattern are still there, since EndPattern does
            // not clear them.
            parts_.clear();
            partOrder_.clear();
            return true;
        }
        if (key == "play") {
            // Names are appended, so a pattern may be played many times and several play lines
            // continue one another.
            for (size_t i = 1; i < w.size(); ++i) {
                if (!patterns_.count(w[i]))
                    return Fail("no pattern \"" + w[i] + "\" (define it first)");
                order_.push_back(w[i]);
            }
            return true;
        }
        if (key == "loop") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Fail("usage: loop on|off");
            score_.loop = w[1] == "on";
            return true;
        }
        // Feedback has to stay below 1 so that each repeat is weaker than the one before and the
        // echo dies away.
        if (key == "echo") {
            if (w.size() != 4 || !ParseFloat(w[1], score_.echoTime) ||
                !ParseFloat(w[2], score_.echoFeedback) || !ParseFloat(w[3], score_.echoMix) ||
                score_.echoTime < 0 || score_.echoFeedback < 0 || score_.echoFeedback >= 1)
                return Fail("usage: echo SECONDS FEEDBACK(0-1) MIX");
            return true;
        }
        // All the remaining settings have the form KEY NUMBER, so the shape is checked once and
        // the chain below only tests the key with its range.
        double value = 0;
        if (w.size() != 2 || !ParseDouble(w[1], value)) return Fail("unknown line \"" + key + "\"");
        if (key == "tempo" && value >= 20 && value <= 400) {
            score_.tempo = value;
        } else if (key == "bar" && value >= 1 && value <= 16 && value == std::floor(value)) {
            // Bar lines are tested when a pattern ends, so this holds for the patterns that follow
            // and not for those already read. The tempo differs: it is read once, at the end, and
            // the last one given applies to the whole piece.
            score_.beatsPerBar = static_cast<int>(value);
        } else if (key == "rate" && value >= 8000 && value <= 96000) {
            score_.rate = static_cast<int>(value);
        } else if (key == "channels" && (value == 1 || value == 2)) {
            score_.channels = static_cast<int>(value);
        } else if (key == "gain" && value > 0 && value <= 1) {
            score_.gain = static_cast<float>(value);
        } else if (key == "level" && value >= -40 && value < 0) {
            score_.level = static_cast<float>(value);
        } else {
            return Fail("bad value for \"" + key + "\"");
        }
        return true;
    }

    bool InstrumentLine(const std::vector<std::string>& w) {
        if (w.size() < 3) return Fail("usage: instrument NAME WAVE [key=value ...]");
        if (instrumentIndex_.count(w[1])) return Fail("instrument \"" + w[1] + "\" again");
        Instrument in;
        in.name = w[1];
        if (!ParseWave(w[2], in.wave)) return Fail("unknown wave \"" + w[2] + "\"");
        // Each rich voice starts from settings that already sound like it.
        switch (in.wave) {
            case Wave::Pad:
                in.cutoff = 2500;
                break;
            case Wave::Strings:
                in.cutoff = 3200;
                in.attack = 0.25f;
                in.release = 0.5f;
                in.sustain = 0.9f;
                in.vibratoRate = 5.2f;
                in.vibratoDepth = 0.06f;
                break;
            case Wave::Brass:
                in.cutoff = 900;
                in.attack = 0.03f;
                in.decay = 0.2f;
                in.sustain = 0.75f;
                break;
            case Wave::Piano:
                in.attack = 0.002f;
                in.sustain = 1;
                in.release = 0.25f;
                in.ring = 2.5f;
                break;
            case Wave::Bass:
                in.cutoff = 700;
                break;
            default:
                break;
        }
        // Applied after the wave's own defaults, so the score has the last word: "cutoff=1200" on
        // a pad replaces 2500. When a key is given twice, the later one wins.
        for (size_t i = 3; i < w.size(); ++i) {
            std::string why;
            if (!ParseSetting(w[i], in, why)) return Fail(why);
        }
        // The size is taken before the push, which makes it the index the new instrument is about
        // to get.
        instrumentIndex_[in.name] = static_cast<int>(score_.instruments.size());
        score_.instruments.push_back(in);
        return true;
    }

    // Only stores the tokens. Several lines for one instrument join into one part, with no bar
    // line implied between them, and partOrder_ keeps the order of first appearance. The notes are
    // parsed at the pattern's end, so mistakes in them are reported with the number of the "end"
    // line.
    bool PartLine(const std::vector<std::string>& w) {
        auto it = instrumentIndex_.find(w[0]);
        if (it == instrumentIndex_.end()) return Fail("no instrument \"" + w[0] + "\"");
        if (!parts_.count(it->second)) partOrder_.push_back(it->second);
        std::vector<std::string>& tokens = parts_[it->second];
        tokens.insert(tokens.end(), w.begin() + 1, w.end());
        return true;
    }

    // One part: notes with bar lines between them. A bar line must fall on a bar (a note may
    // be held over bar lines that are not written), and "%" between two bar lines repeats
    // what stood between the two before.
    bool ParsePart(int instrument, const std::vector<std::string>& tokens, Pattern& p,
                   double& beats) {
        const std::string& who = score_.instruments[instrument].name;
        // segment holds the notes since the last bar line, lastSegment those of the stretch before
        // it, which is what "%" copies. Starts are counted from the beginning of the pattern, not
        // of the segment.
        std::vector<PatternNote> segment, lastSegment;
        double at = 0, segmentStart = 0, lastLength = 0;
        bool repeat = false;
        // Closes the stretch before a bar line: first fills in a pending "%", then checks the
        // position, then moves the notes into the pattern.
        auto barLine = [&]() {
            if (repeat) {
                if (lastLength == 0) return Fail(who + ": \"%\" with nothing before it to repeat");
                // Copies are shifted by one stretch. With four beats and a note at beat 1, the
                // first "%" puts it at 5; that copy becomes lastSegment, so a second "%" puts it
                // at 9.
                for (PatternNote n : lastSegment) {
                    n.start += lastLength;
                    segment.push_back(n);
                }
                at += lastLength;
                repeat = false;
            }
            const double bars = at / score_.beatsPerBar;
            // The tolerance allows for lengths such as 1/3, which have no exact binary form. In
            // bars of 4, beat 8 gives 2 and passes, while beat 3.5 gives 0.875 and fails.
            if (std::abs(bars - std::round(bars)) > 1e-6)
                return Fail(who + " in pattern \"" + patternName_ + "\": a bar line at beat " +
                            Beats(at) + ", not on a bar of " + std::to_string(score_.beatsPerBar));
            // Nothing stands between this bar line and the one before, as with a leading or
            // doubled "|". Leaving early keeps lastSegment, so a later "%" still has something to
            // repeat.
            if (at == segmentStart) return true;
            p.notes.insert(p.notes.end(), segment.begin(), segment.end());
            lastSegment = std::move(segment);
            segment.clear();
            // Must be worked out before segmentStart moves on, or the length would come out as
            // zero.
            lastLength = at - segmentStart;
            segmentStart = at;
            return true;
        };
        for (const std::string& t : tokens) {
            if (t == "|") {
                if (!barLine()) return false;
            } else if (t == "%") {
                // Only marks the repeat; the copying waits for the next bar line, so any other
                // token before it is an error.
                if (at != segmentStart || repeat)
                    return Fail(who + ": \"%\" must stand alone between bar lines");
                repeat = true;
            } else if (repeat) {
                return Fail(who + ": \"%\" must stand alone between bar lines");
            } else if (!Note(instrument, t, at, segment)) {
                return false;
            }
        }
        // The end of a part counts as a bar line: it completes a trailing "%" and makes the part
        // end on a full bar. After a written final "|" it changes nothing.
        if (!barLine()) return false;
        beats = at;
        return true;
    }

    // PITCH[+PITCH…]:BEATS[@VELOCITY], or r:BEATS for a rest.
    bool Note(int instrument, const std::string& t, double& at, std::vector<PatternNote>& segment) {
        const size_t colon = t.find(':');
        if (colon == std::string::npos) return Fail("\"" + t + "\": a note is PITCH:BEATS");
        std::string lengthText = t.substr(colon + 1);
        float velocity = 1;
        if (size_t atSign = lengthText.find('@'); atSign != std::string::npos) {
            if (!ParseFloat(lengthText.substr(atSign + 1), velocity) || velocity < 0 ||
                velocity > 2)
                return Fail("\"" + t + "\": bad velocity");
            // The velocity is cut off first because ParseBeats accepts nothing after the number.
            lengthText.erase(atSign);
        }
        double beats = 0;
        if (!ParseBeats(lengthText, beats)) return Fail("\"" + t + "\": bad length");
        const std::string pitches = t.substr(0, colon);
        if (pitches != "r") {
            PatternNote n{instrument, at, beats, {}, velocity};
            for (const std::string& p : Split(pitches, '+')) {
                double f = 0;
                if (!ParsePitch(p, f)) return Fail("\"" + t + "\": bad pitch \"" + p + "\"");
                n.frequencies.push_back(f);
            }
            if (n.frequencies.empty()) return Fail("\"" + t + "\": no pitch");
            segment.push_back(n);
        }
        // Moves on for notes and rests alike; a rest is nothing but this step.
        at += beats;
        return true;
    }

    // Parses the collected parts in their order of appearance. The first sets the pattern's length
    // and the others must match it, because the next pattern starts at one common beat for all of
    // them.
    bool EndPattern() {
        Pattern p;
        bool first = true;
        for (int instrument : partOrder_) {
            double beats = 0;
            if (!ParsePart(instrument, parts_[instrument], p, beats)) return false;
            if (first) {
                p.beats = beats;
                first = false;
            } else if (std::abs(beats - p.beats) > 1e-6) {
                return Fail("pattern \"" + patternName_ +
                            "\": " + score_.instruments[instrument].name + " lasts " +
                            Beats(beats) + " beats, the others " + Beats(p.beats));
            }
        }
        // Catches both a pattern without parts and one whose parts hold no notes or rests.
        if (p.beats <= 0) return Fail("pattern \"" + patternName_ + "\" is empty");
        patterns_[patternName_] = std::move(p);
        inPattern_ = false;
        return true;
    }

    // At tempo 120 a beat lasts 0.5 s, so a note at beat 1 of a pattern that follows one of 8
    // beats starts at (8 + 1) * 0.5 = 4.5 s.
    bool Finish() {
        const double secondsPerBeat = 60.0 / score_.tempo;
        double at = 0;
        for (const std::string& name : order_) {
            // The lookup cannot miss, since the play line has already refused unknown names.
            const Pattern& p = patterns_.at(name);
            for (const PatternNote& n : p.notes)
                score_.notes.push_back({n.instrument, (at + n.start) * secondsPerBeat,
                                        n.length * secondsPerBeat, n.frequencies, n.velocity});
            at += p.beats;
        }
        // Measured to the end of the last pattern, not of the last note, so closing rests are
        // kept.
        score_.length = at * secondsPerBeat;
        return true;
    }

    std::string file_;
    Score& score_;
    int lineNo_ = 0;
    std::string error_;
    std::map<std::string, int> instrumentIndex_;
    std::map<std::string, Pattern> patterns_;
    std::vector<std::string> order_;
    bool inPattern_ = false;
    std::string patternName_;
    // Tokens of the pattern being read, keyed by instrument index; partOrder_ is needed beside it
    // because a map sorts by key.
    std::map<int, std::vector<std::string>> parts_;
    std::vector<int> partOrder_;
};

}  // namespace

bool ParseScore(const std::string& text, const std::string& fileName, Score& out,
                std::string& error) {
    // Clears whatever the caller passed in, so nothing from an earlier score remains.
    out = Score();
    const size_t slash = fileName.find_last_of('/');
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Cut at the first dot, so "music/lobby.v2.txt" is named "lobby"; a name without a dot is kept
    // whole.
    out.name = base.substr(0, base.find('.'));
    Parser parser(base, out);
    if (parser.Run(text)) return true;
    error = parser.error();
    return false;
}

}  // namespace audiotool
