// Which mixer plays the game's sound, and the frame hook that keeps it going.
#pragma once

#include <memory>

namespace engine {

class Mixer;
class RecordingMixer;

// Audio sources find their mixer here. A run starts with the recording mixer, which needs
// no device; the desktop program hands in its OpenAL mixer once the device is open. Once a
// frame (before the components update) the mixer hears the listener's volume and pause and
// moves on by the frame's unscaled time, so sound keeps its pace under a changed time scale.
class AudioSystem {
public:
    static Mixer& GetMixer();
    // Plays through mixer from now on; null goes back to a fresh recording mixer. The old
    // mixer's voices end with it.
    static void SetMixer(std::unique_ptr<Mixer> mixer);
    // The mixer when it is the recording one; null while a device plays.
    static RecordingMixer* Recorder();
};

}  // namespace engine
