/*
 * Blends clip samples into transforms, using one binding per track path. Binding turns a path into
 * an index and captures the rest pose; callers keep the indices, which stay valid because bindings
 * are only ever appended. Each frame runs begin, then for each layer from the highest beginLayer,
 * addLayerWeight for every state, addSample for every state and endLayer, and finally apply. The
 * two passes cannot be merged, since a sample's share depends on the finished weight sum of its
 * layer.
 */
#include "engine/animation/PoseMixer.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace dw {
namespace {

// Components go in x, y, z, w order, while the Quat constructor used in apply takes w first.
Vec4 asVec4(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

void PoseMixer::bindClip(Transform& root, const AnimationClip& clip, std::vector<int>& out) {
    out.clear();
    for (const TransformTrack& track : clip.tracks()) out.push_back(bind(root, track.path()));
}

// A path already bound gives back its old index, so clips that animate the same transform add into
// the same sums.
int PoseMixer::bind(Transform& root, std::string_view path) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].path == path) return static_cast<int>(i);
    }
    Binding& b = bindings_.emplace_back();
    b.path = std::string(path);
    resolve(b, root);
    return static_cast<int>(bindings_.size() - 1);
}

// A missing target leaves the binding in place, so its index still holds and retryMissing can try
// again; the warning appears once per binding. Finding a target, also after an earlier one was
// destroyed, takes the rest pose anew from its current local values.
void PoseMixer::resolve(Binding& b, Transform& root) {
    Transform* t = b.path.empty() ? &root : root.find(b.path);
    if (!t) {
        if (!b.warned) {
            Log::warning("Animation on \"{}\": no child \"{}\" to animate", root.object().path(),
                         b.path);
            b.warned = true;
        }
        return;
    }
    b.target.reset(t);
    b.restPosition = t->localPosition();
    b.restRotation = t->localRotation();
    b.restScale = t->localScale();
}

void PoseMixer::retryMissing(Transform& root) {
    for (Binding& b : bindings_) {
        if (!b.target) resolve(b, root);
    }
}

// Every channel starts with its whole share still to give: remaining is 1 and applied is 0.
void PoseMixer::begin() {
    for (Binding& b : bindings_) {
        for (int c = 0; c < kChannels; ++c) {
            b.remaining[c] = 1.0f;
            b.applied[c] = 0.0f;
        }
        b.position = Vec3(0.0f);
        b.rotation = Vec4(0.0f);
        b.scale = Vec3(0.0f);
    }
}

void PoseMixer::beginLayer() {
    for (Binding& b : bindings_) {
        for (float& w : b.layerWeight) w = 0.0f;
    }
}

void PoseMixer::addLayerWeight(const AnimationClip& clip, const std::vector<int>& bindings,
                               float weight) {
    if (weight <= 0.0f) return;
    const auto& tracks = clip.tracks();
    // The shorter list bounds the loop, so a track without a binding index is skipped.
    std::size_t n = std::min(tracks.size(), bindings.size());
    for (std::size_t i = 0; i < n; ++i) {
        Binding& b = bindings_[static_cast<std::size_t>(bindings[i])];
        const TransformTrack& t = tracks[i];
        if (t.hasPosition()) b.layerWeight[0] += weight;
        if (t.hasRotation()) b.layerWeight[1] += weight;
        if (t.hasScale()) b.layerWeight[2] += weight;
    }
}

void PoseMixer::addSample(const AnimationClip& clip, const std::vector<int>& bindings, float time,
                          float weight) {
    if (weight <= 0.0f) return;
    const auto& tracks = clip.tracks();
    std::size_t n = std::min(tracks.size(), bindings.size());
    for (std::size_t i = 0; i < n; ++i) {
        Binding& b = bindings_[static_cast<std::size_t>(bindings[i])];
        if (!b.target) continue;
        const TransformTrack& t = tracks[i];
        // Dividing by at least 1 normalises only sums above 1. With all of a channel remaining,
        // two states at 0.6 sum to 1.2 and get 0.5 each, while a lone state at 0.25 keeps 0.25.
        auto share = [&](int c) {
            return b.remaining[c] * weight / std::max(b.layerWeight[c], 1.0f);
        };
        if (t.hasPosition()) {
            float f = share(0);
            b.position += t.samplePosition(time) * f;
            b.applied[0] += f;
        }
        if (t.hasRotation()) {
            float f = share(1);
            Quat q = t.sampleRotation(time);
            // q and -q are the same turn: sum them all on the rest pose's side.
            if (glm::dot(q, b.restRotation) < 0.0f) q = -q;
            b.rotation += asVec4(q) * f;
            b.applied[1] += f;
        }
        if (t.hasScale()) {
            float f = share(2);
            b.scale += t.sampleScale(time) * f;
            b.applied[2] += f;
        }
    }
}

// A layer weight of 0.25 leaves 0.75 of the channel to lower layers; a sum of 1 or more leaves
// nothing.
void PoseMixer::endLayer() {
    for (Binding& b : bindings_) {
        for (int c = 0; c < kChannels; ++c)
            b.remaining[c] *= 1.0f - std::min(b.layerWeight[c], 1.0f);
    }
}

void PoseMixer::apply() {
    for (Binding& b : bindings_) {
        Transform* t = b.target.get();
        if (!t) continue;
        if (b.applied[0] > 0.0f) {
            // The rest pose fills the unclaimed share: with 0.25 applied it counts for 0.75. The
            // max keeps rounding from making that share negative.
            t->setLocalPosition(b.position + b.restPosition * std::max(0.0f, 1.0f - b.applied[0]));
        }
        if (b.applied[1] > 0.0f) {
            Vec4 q = b.rotation + asVec4(b.restRotation) * std::max(0.0f, 1.0f - b.applied[1]);
            float len = glm::length(q);
            // A weighted sum of quaternions is not of unit length, so it is normalised. If the
            // terms cancel to almost nothing there is no direction to keep, and the rotation stays
            // as it was.
            if (len > 1e-6f) t->setLocalRotation(Quat(q.w, q.x, q.y, q.z) / len);
        }
        if (b.applied[2] > 0.0f) {
            t->setLocalScale(b.scale + b.restScale * std::max(0.0f, 1.0f - b.applied[2]));
        }
    }
}

}  // namespace dw
