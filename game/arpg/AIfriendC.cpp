/*
 * Each frame, measures the level gap to the master and either walks to close it or turns to the
 * master's heading. Both branches end in turnTowards, which limits the turn by frame time.
 */
#include "game/arpg/AIfriendC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

using dw::Vec3;

void AIfriendC::start() {
    controller_ = getComponent<dw::CharacterController>();
}

void AIfriendC::update() {
    const dw::Transform* leader = master.get();
    // Tested every frame, so the companion stands still while it has no master and follows as soon
    // as one is set.
    if (!leader) return;
    const float dt = time().deltaTime();
    const Vec3 toMaster = leader->position() - transform().position();
    // Height is dropped, so a master on a ledge straight above counts as reached.
    const Vec3 level(toMaster.x, 0.0f, toMaster.z);
    const float gap = glm::length(level);
    if (gap > distance) {
        // With a `distance` of zero or more, the gap is above zero here, so the division is
        // defined.
        const Vec3 direction = level / gap;
        // Capped so that the companion stops on the ring and does not overshoot. With a gap of
        // 3.05, a distance of 3, speed 5 and dt 0.02, the full step of 0.1 is cut to 0.05.
        const Vec3 step = direction * std::min(speed * dt, gap - distance);
        if (controller_)
            controller_->move(step);
        else
            transform().setPosition(transform().position() + step);
        turnTowards(dw::lookRotation(direction), dt);
    } else {
        // Only the master's heading: the companion stays upright whatever the master does.
        const Vec3 ahead = leader->forward();
        const Vec3 levelAhead(ahead.x, 0.0f, ahead.z);
        // A master who looks straight up or down has no level heading, and normalising a zero
        // vector would give NaN; the companion then keeps its own heading.
        if (glm::length(levelAhead) > 1e-4f)
            turnTowards(dw::lookRotation(glm::normalize(levelAhead)), dt);
    }
}

void AIfriendC::turnTowards(dw::Quat heading, float dt) {
    // At 360 degrees per second and a dt of 0.02, one frame turns by at most 7.2 degrees.
    transform().setRotation(dw::rotateTowards(transform().rotation(), heading, turnSpeed * dt));
}

DW_COMPONENT(AIfriendC) {
    c.field("master", &AIfriendC::master)
        .field("distance", &AIfriendC::distance)
        .field("speed", &AIfriendC::speed)
        .field("turnSpeed", &AIfriendC::turnSpeed);
}
