/*
 * Alternates between standing and walking on a single timer, which restarts at each change of
 * state. Movement comes before the state checks, so a walk that begins in this frame takes its
 * first step in the next.
 */
#include "game/world/TestPatrollingAiC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

void TestPatrollingAiC::start() {
    controller_ = getComponent<dw::CharacterController>();
}

void TestPatrollingAiC::update() {
    const float dt = time().deltaTime();
    // Without a controller the creature stays in place, but its turns and timer go on.
    if (state == 1 && controller_) controller_->move(transform().forward() * speed * dt);
    if (state == 0 && wait >= idleDuration) {
        dw::Vec3 euler = transform().eulerAngles();
        euler.y = static_cast<float>(random().range(0, 360));
        transform().setEulerAngles(euler);
        state = 1;
        wait = 0.0f;
    }
    // The timer was just zeroed if a walk began above, so a positive moveDuration cannot end it in
    // the same frame.
    if (state == 1 && wait >= moveDuration) {
        state = 0;
        wait = 0.0f;
    }
    wait += dt;
}

DW_COMPONENT(TestPatrollingAiC) {
    c.field("speed", &TestPatrollingAiC::speed)
        .field("state", &TestPatrollingAiC::state)
        .field("idleDuration", &TestPatrollingAiC::idleDuration)
        .field("moveDuration", &TestPatrollingAiC::moveDuration)
        .field("wait", &TestPatrollingAiC::wait);
}
