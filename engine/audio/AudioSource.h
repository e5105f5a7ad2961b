#pragma once
// AudioSource: plays a clip from its object: `play` restarts the source's own clip, `playOneShot`
// layers a clip over whatever plays. A source that plays on awake starts when it is enabled;
// disabling or destroying it stops its sounds.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace dw {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void play();
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// The source's own clip is playing (one-shots do not count).
    [[nodiscard]] bool isPlaying() const;
    /// Seconds into the source's own clip.
    [[nodiscard]] float time() const;
    /// Applies a changed `volume` or `mute` to what is playing.
    void refreshVolume();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    [[nodiscard]] float effectiveVolume(float scale = 1.0f) const;
    VoiceId voice_ = 0;
    std::vector<std::pair<VoiceId, float>> oneShots_;  // voice and its volume scale
};

}  // namespace dw
