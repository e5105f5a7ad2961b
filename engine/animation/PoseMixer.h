#pragma once
// PoseMixer: the blend of every clip an Animation or Animator plays, applied to the transforms
// its tracks name. Shared by both players; not for game code.
//
// A frame is mixed layer by layer from the highest: within a layer the states' weights are
// normalised when they sum above 1, and the layer takes that share (at most all) of what the
// layers above left of each channel (the position, rotation or scale of one transform). So a
// full-weight higher layer covers the lower ones on the channels it animates, and leaves the
// others to them. A channel no state animates is not touched; what is left of a channel that
// states animate below full weight goes to the pose the transform had when it was first bound.
//
// Nothing here allocates once every path has been bound.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {

class AnimationClip;
class Transform;

class PoseMixer {
public:
    /// Binds every track of `clip` below `root`; out[i] is the binding of track i.
    void bindClip(Transform& root, const AnimationClip& clip, std::vector<int>& out);
    /// Looks again for the targets of bindings whose transform was missing or destroyed.
    void retryMissing(Transform& root);

    void begin();
    void beginLayer();
    /// First pass over a layer: every state's weight on the channels it animates.
    void addLayerWeight(const AnimationClip& clip, const std::vector<int>& bindings, float weight);
    /// Second pass: the state's sample at `time` (seconds into the clip) with its share.
    void addSample(const AnimationClip& clip, const std::vector<int>& bindings, float time,
                   float weight);
    void endLayer();
    /// Writes the blended channels to their transforms.
    void apply();

    [[nodiscard]] std::size_t bindingCount() const noexcept { return bindings_.size(); }

private:
    static constexpr int kChannels = 3;  // position, rotation, scale

    struct Binding {
        std::string path;
        Ref<Transform> target;
        bool warned = false;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 restScale{1.0f};
        float layerWeight[kChannels] = {};
        float remaining[kChannels] = {};
        float applied[kChannels] = {};
        Vec3 position{0.0f};
        Vec4 rotation{0.0f};  // weighted sum of quaternions on the rest pose's side
        Vec3 scale{0.0f};
    };

    int bind(Transform& root, std::string_view path);
    void resolve(Binding& b, Transform& root);

    std::vector<Binding> bindings_;
};

}  // namespace dw
