/*
 * Registers a builder under the name "sample"; the builder makes a sea object and a child two
 * units below it that turns steadily.
 */
#include "app/SampleScene.h"

#include "engine/core/Runtime.h"

namespace dw {
namespace {

struct Spinner : Component {
    float degreesPerSecond = 45.0f;
    // Scaling by the frame's delta time keeps the turn at 45 degrees per second whatever the frame
    // rate.
    void update() override { transform().rotate({0, degreesPerSecond * time().deltaTime(), 0}); }
};

}  // namespace

void addSampleScene(Runtime& runtime) {
    runtime.scenes().add("sample", [](Runtime& r) {
        SceneObject& sea = r.createObject("Sea");
        sea.setTag("Water");
        SceneObject& creature = r.createObject("Player", &sea.transform());
        creature.setTag("Player");
        creature.transform().setLocalPosition({0, -2, 0});
        creature.addComponent<Spinner>();
    });
}

}  // namespace dw
