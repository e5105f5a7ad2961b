#pragma once
// The game's event types by argument: each is the engine's event with one argument and nothing
// added, so a field can name its kind ("StageEventInt OnLevelStarted"). An event without an
// argument is the engine's plain dw::Event<>.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace dw {
class AudioClip;
class SceneObject;
class Texture2D;
class Transform;
}  // namespace dw

class StageEventInt : public dw::Event<int> {};
class StageEventFloat : public dw::Event<float> {};
class StageEventString : public dw::Event<const std::string&> {};
class StageEventBool : public dw::Event<bool> {};
class StageEventVector3 : public dw::Event<dw::Vec3> {};
class StageEventVector2 : public dw::Event<dw::Vec2> {};
class StageEventSceneObject : public dw::Event<dw::SceneObject*> {};
class StageEventQuaternion : public dw::Event<dw::Quat> {};
class StageEventTransform : public dw::Event<dw::Transform*> {};
class StageEventColor : public dw::Event<dw::Vec4> {};
class StageEventTexture2D : public dw::Event<const std::shared_ptr<dw::Texture2D>&> {};
class StageEventAudioClip : public dw::Event<const std::shared_ptr<dw::AudioClip>&> {};
