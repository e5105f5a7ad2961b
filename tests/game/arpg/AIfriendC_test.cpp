// The companion's brain: it follows its master to a distance and turns with it.

#include "game/arpg/AIfriendC.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"

namespace {

using dw::Vec3;

class Companion : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;
    Companion() {
        // Ten units straight ahead of the pet, which starts at the origin.
        master.transform().setPosition({0.0f, 0.0f, 10.0f});
        pet.addComponent<dw::CharacterController>();
        follow.master = &master.transform();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
    // Measured on the ground plane, so a difference in height does not count.
    [[nodiscard]] float gap() const {
        const Vec3 d = master.transform().position() - pet.transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    // The order of these members matters: each initialiser uses one above it, and all of them are
    // ready before the constructor body places the master and links it to the pet.
    dw::Runtime rt;
    dw::SceneObject& master = rt.createObject("Whale");
    dw::SceneObject& pet = rt.createObject("Pup");
    AIfriendC& follow = pet.addComponent<AIfriendC>();
};

TEST_F(Companion, WalksToItsMasterAndStopsAtItsDistanceFacingTheWayItWalks) {
    frames(8);  // a quarter second at 5 units a second
    EXPECT_NEAR(pet.transform().position().z, 1.25f, 0.05f);
    EXPECT_NEAR(glm::dot(pet.transform().forward(), Vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-3f);
    // Two more seconds are ample: closing from 10 units to 3 at 5 units a second takes 1.4 s,
    // about 45 frames, and the rest shows that the pet stays there.
    frames(64);
    EXPECT_NEAR(gap(), 3.0f, 0.01f) << "it never crowds its master";
}

TEST_F(Companion, OnceThereItTurnsWithItsMaster) {
    frames(64);
    // A yaw of 90 degrees turns the heading from +z to +x; the pitch of 20 would give the pet's
    // forward vector a vertical part if it were copied too.
    master.transform().setEulerAngles({20.0f, 90.0f, 0.0f});
    // Enough for up to 180 degrees, twice the turn needed.
    frames(16);  // half a second at 360 degrees a second
    const Vec3 ahead = pet.transform().forward();
    EXPECT_NEAR(ahead.x, 1.0f, 1e-3f) << "the master's heading";
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f) << "upright whatever the master's pitch";
}

// Ten frames of walking would cover about 1.56 units, so an unchanged position shows that no step
// was taken. The second half enables the brain again, which leaves the missing master as the only
// reason to stay.
TEST_F(Companion, DisabledOrWithoutAMasterItStaysPut) {
    follow.setEnabled(false);
    frames(10);
    EXPECT_EQ(pet.transform().position(), Vec3(0.0f));
    follow.setEnabled(true);
    follow.master.reset();
    frames(10);
    EXPECT_EQ(pet.transform().position(), Vec3(0.0f));
}

}  // namespace
