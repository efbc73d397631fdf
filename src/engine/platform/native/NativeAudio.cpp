/*
 * Installs a mixer for the sound device and removes it at the end. active_ records that this
 * happened, so after a failed open the destructor leaves the current mixer alone.
 */
#include "engine/platform/native/NativeAudio.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/native/OpenAlMixer.h"

namespace engine {

NativeAudio::NativeAudio() {
    std::string why;
    std::unique_ptr<OpenAlMixer> mixer = OpenAlMixer::Open(why);
    if (!mixer) {
        engine::LogError("audio: {}; the game plays without sound", why.c_str());
        return;
    }
    AudioSystem::SetMixer(std::move(mixer));
    active_ = true;
}

NativeAudio::~NativeAudio() {
    if (active_) AudioSystem::SetMixer(nullptr);
}

}  // namespace engine
