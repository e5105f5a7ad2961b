#pragma once
// Component, record, enumeration and resource types of the content tests, registered with the
// registry as game code registers its own.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace dw::contenttest {

// Resource types: the first two take their kinds from their names, the third is named.
struct Texture2D {
    std::string name;
};
struct AudioClip {
    std::string name;
};
struct Glyph {
    std::string name;
};

enum class Mode { Idle, Patrol, Chase = 7 };

struct DodgeSetting {
    float speed = 5.0f;
    float duration = 0.3f;
    Ref<Transform> anchor;
};

class Status : public Component {
public:
    std::string characterName;
    int health = 100;
    float mana = 100.0f;
    bool dead = false;
    unsigned char level = 1;
    Mode mode = Mode::Idle;
    DodgeSetting dodge;
    std::vector<float> totalTime;
    std::array<int, 3> slots{};
    Ref<SceneObject> mainModel;
    std::vector<TemplateRef> deathBody;
    std::shared_ptr<Texture2D> icon;
    std::shared_ptr<AudioClip> hurtVoice;
    std::shared_ptr<Glyph> glyph;

    [[nodiscard]] std::string dump() const;
};

class Mover : public Component {
public:
    Vec3 direction{0.0f};
    Quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    Vec4 colour{1.0f};
    float speed = 1.0f;
    Ref<Transform> target;
    Ref<Status> status;
    std::vector<Ref<SceneObject>> waypoints;
    std::vector<bool> flags;

    [[nodiscard]] std::string dump() const;
};

class Spawner : public Component {
public:
    TemplateRef prefab;
    Ref<Transform> point;
    int count = 0;

    [[nodiscard]] std::string dump() const;
};

// Counts as a physics collider for the content limits.
class Bumper : public Component {
public:
    float radius = 0.5f;
};

// A component whose Component part does not start the object: field writes must land on the
// right address.
struct Tally {
    long long tallied = 0;
};
class Counter : public Tally, public Component {
public:
    int step = 1;
    std::string label;
};

// Records, in awake, what its references held: they must be resolved before any hook runs.
class AwakeProbe : public Component {
public:
    Ref<Status> status;
    bool sawStatus = false;
    int sawHealth = 0;
    void awake() override;
};

/// Reads "strict" with a reader that throws on anything but a number (as careless custom
/// readers do).
class Throwing : public Component {
public:
    int strict = 0;
};

/// The resources the test content names: textures "on" and "off", sound "bite", glyph "A".
void addTestResources();

/// The dump of any test component, for comparing trees; empty for other types.
std::string dumpComponent(const Component& c);

}  // namespace dw::contenttest
