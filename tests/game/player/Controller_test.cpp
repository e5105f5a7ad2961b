// The player's ship: thrust up to its top speed, turning and leaning only while a turn key is
// held and the ship is not spinning already, keeping level, self-righting with the wobble, the
// volleys and their cannon points, and the chase camera's zoom and speed pull.

#include "game/player/Controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ShipScene.h"
#include "engine/core/Transform.h"
#include "game/player/FollowShip.h"

namespace shiptest {
namespace {

using dw::KeyCode;
using dw::Vec3;

// The phase at which the wobble peaks; its negative gives the strongest wobble the other way.
constexpr float kHalfPi = 1.5707963f;

// --- Thrust --------------------------------------------------------------------------------------

TEST(ShipController, TheUpArrowPushesTheShipAlongItsHeading) {
    ShipWorld w;
    w.ship({0.0f, 0.0f, 0.0f}, 90.0f);
    w.key(KeyCode::UpArrow, true);
    w.advance(1.0f);
    const Vec3 v = w.body->velocity();
    EXPECT_GT(v.x, 1.0f) << "heading 90 is +X";
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    w.key(KeyCode::UpArrow, false);
    w.step();  // the last frame's push still acts in this step
    const float coasting = w.speed();
    w.advance(0.5f);
    EXPECT_NEAR(w.speed(), coasting, 1e-3f) << "without drag it keeps its speed";
}

TEST(ShipController, NoThrustAtTopSpeedButTheSpeedIsKept) {
    struct Case {
        float startSpeed;
        bool pushed;
    };
    // Top speed is 10 and reaching it exactly already ends the thrust. The case at 12 shows that
    // the limit only withholds the push: a ship that is faster for another reason isn't braked.
    for (const Case c : {Case{9.0f, true}, Case{10.0f, false}, Case{12.0f, false}}) {
        SCOPED_TRACE(c.startSpeed);
        ShipWorld fresh;
        fresh.ship();
        fresh.body->setVelocity({0.0f, 0.0f, c.startSpeed});
        fresh.key(KeyCode::UpArrow, true);
        // A frame's push acts in the physics step after it, so a single step would not show it
        // yet.
        fresh.step(3);
        if (c.pushed)
            EXPECT_GT(fresh.speed(), c.startSpeed + 0.01f);
        else
            EXPECT_NEAR(fresh.speed(), c.startSpeed, 1e-3f);
    }
}

// --- Turning and leaning -------------------------------------------------------------------------

TEST(ShipController, ATurnKeyWithTheAxisAtZeroNeitherTurnsNorLeans) {
    ShipWorld w;
    w.ship();
    w.body->setVelocity({0.0f, 0.0f, 5.0f});
    // Both arrows held: turning is allowed, but they cancel out on "Horizontal".
    w.key(KeyCode::RightArrow, true);
    w.key(KeyCode::LeftArrow, true);
    w.step();
    ASSERT_FLOAT_EQ(w.input->getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(w.controller->turning, 1.0f) << "the key was held";
    const float early = w.roll();
    w.step(20);
    EXPECT_NEAR(w.spin(), 0.0f, 1e-6f);
    // Only the wobble moves the roll: the same as a ship with no key held.
    ShipWorld idle;
    idle.ship();
    idle.body->setVelocity({0.0f, 0.0f, 5.0f});
    // 1 + 20 steps, as many as the other ship took, so both wobbles are at the same phase when the
    // rolls are compared.
    idle.step(21);
    EXPECT_FLOAT_EQ(idle.controller->turning, 0.0f);
    EXPECT_NEAR(w.roll(), idle.roll(), 1e-3f);
    // Guards the comparison above: without a wobble both rolls would be 0 and would agree for no
    // reason.
    EXPECT_NE(early, 0.0f) << "the wobble did move it";
}

TEST(ShipController, TheAxisAloneDoesNotTurnTheShip) {
    ShipWorld w;
    w.ship();
    w.body->setVelocity({0.0f, 0.0f, 5.0f});
    // Sets the axis without any key down, which separates the two conditions: the axis gives the
    // amount, the key gives the permission.
    w.axis("Horizontal", 1.0f);
    w.step(10);
    EXPECT_NEAR(w.spin(), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(w.controller->opt, 0.0f) << "no lean was worked out";
}

TEST(ShipController, TheTurnKeysDoNothingWhileTheShipSpinsAtOneRadianPerSecond) {
    struct Case {
        float spin;
        bool turns;
    };
    // The limit itself belongs to the blocked side: 0.9 still turns, 1.0 doesn't.
    for (const Case c :
         {Case{0.0f, true}, Case{0.9f, true}, Case{1.0f, false}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.spin);
        ShipWorld fresh;
        fresh.ship();
        fresh.body->setVelocity({0.0f, 0.0f, 5.0f});
        fresh.body->setAngularVelocity({0.0f, c.spin, 0.0f});
        fresh.key(KeyCode::RightArrow, true);
        fresh.axis("Horizontal", 1.0f);
        fresh.step();  // the torque and the lean of this frame
        // Released before the second step, so that only the first frame's torque is in the spin
        // measured below.
        fresh.key(KeyCode::RightArrow, false);
        fresh.step();  // the physics step that applies the torque
        if (c.turns) {
            EXPECT_GT(fresh.spin(), c.spin + 1e-4f);
            EXPECT_FLOAT_EQ(fresh.controller->opt, 1.0f) << "upright: the lean's divisor is 1";
        } else {
            EXPECT_NEAR(fresh.spin(), c.spin, 1e-4f);
            // Still its starting value: the lean is skipped along with the torque, not just made
            // small.
            EXPECT_FLOAT_EQ(fresh.controller->opt, 0.0f);
        }
    }
}

TEST(ShipController, TheLeanIsSmallerTheFurtherTheShipLeansAlready) {
    struct Case {
        float roll;
        float opt;
    };
    // Roll z below 120: (z + 10) / 10; above: (370 - z) / 10.
    for (const Case c : {Case{0.0f, 1.0f}, Case{30.0f, 4.0f}, Case{100.0f, 11.0f},
                         Case{200.0f, 17.0f}, Case{350.0f, 2.0f}}) {
        // The divisor grows with the distance from upright on either side: roll 30 gives (30 + 10)
        // / 10 = 4, roll 350 gives (370 - 350) / 10 = 2. The same key press therefore leans a ship
        // at 30 a quarter as far as an upright one.
        SCOPED_TRACE(c.roll);
        ShipWorld fresh;
        fresh.ship();
        fresh.body->setVelocity({0.0f, 0.0f, 4.0f});
        fresh.setRoll(c.roll);
        fresh.key(KeyCode::LeftArrow, true);  // "Horizontal" -1 from the keyboard
        fresh.controller->t = 0.0f;           // no wobble this frame
        const float before = fresh.roll();
        fresh.step();
        EXPECT_NEAR(fresh.controller->opt, c.opt, 1e-3f);
        // The lean (axis × speed × dt × 10 / opt), then the self-righting of the leaned roll.
        const float leaned = before + (-1.0f) * 4.0f * kDt * 10.0f / c.opt;
        // Needed because a lean to the left from 0 goes negative, and the choice of side below
        // expects the roll as a positive angle.
        const float z = dw::wrapDegrees(leaned);
        // The righting goes by 180 - tra: roll 30 gives tra 210 and -30, down towards 0; roll 350
        // gives tra 170 and +10, up towards 360. The sides part at 120 and not at 180, so a roll
        // of 150 would be taken up through 360, the longer way round.
        const float tra = z < 120.0f ? z + 180.0f : z - 180.0f;
        const float expected = dw::wrapDegrees(z + (180.0f - tra) * kDt);
        // Compared as an angle, because a roll just under 360 and one just over 0 are neighbours.
        EXPECT_NEAR(dw::deltaAngle(expected, fresh.roll()), 0.0f, 2e-3f);
    }
}

// --- Level and upright ---------------------------------------------------------------------------

TEST(ShipController, ThePitchIsLevelledKeepingHeadingAndRoll) {
    ShipWorld w;
    w.ship();
    w.shipObject->transform().setEulerAngles({20.0f, 40.0f, 0.0f});
    // One frame must take away the whole 20 degrees; a gradual levelling would fail here.
    w.step();
    const Vec3 e = w.euler();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 40.0f, 1e-3f);
}

TEST(ShipController, TheShipRightsItselfAtItsLeanPerSecondPlusTheWobble) {
    struct Case {
        float roll;
        float t;
        float speed;
        float rate;  // degrees per second
    };
    // The rate is the righting plus the wobble. The righting is minus the roll below 120 and 360
    // minus the roll above it; the wobble is 3 × (1 + speed) at its peak. For the strong wobble:
    // 360 - 350 = 10, less 3 × (1 + 3) = 12, makes -2, so the ship leans further over for a while.
    const Case cases[] = {
        {30.0f, 0.0f, 0.0f, -30.0f},     // back towards 0
        {350.0f, 0.0f, 0.0f, 10.0f},     // up towards 360
        {30.0f, kHalfPi, 0.0f, -27.0f},  // the wobble at its peak: 3 at rest
        {350.0f, kHalfPi, 0.0f, 13.0f},
        {30.0f, kHalfPi, 1.0f, -24.0f},   // and twice that at speed 1
        {350.0f, -kHalfPi, 3.0f, -2.0f},  // a strong wobble beats the righting
        {0.0f, 0.0f, 0.0f, 0.0f},         // upright and still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roll << " at t " << c.t << ", speed " << c.speed);
        ShipWorld fresh;
        fresh.ship();
        fresh.body->setVelocity({0.0f, 0.0f, c.speed});
        fresh.setRoll(c.roll);
        fresh.controller->t = c.t;
        fresh.step();
        EXPECT_NEAR(dw::deltaAngle(c.roll, fresh.roll()), c.rate * kDt, 2e-3f);
        // change holds the rate in degrees a second, before it is scaled by the frame time.
        EXPECT_NEAR(fresh.controller->change, c.rate, 1e-2f);
        EXPECT_NEAR(fresh.controller->t, c.t + kDt, 1e-6f);
    }
}

TEST(ShipController, AShipKnockedOverComesBackUpright) {
    ShipWorld w;
    w.ship();
    w.setRoll(60.0f);
    // The righting slows as the lean shrinks, so the roll decays exponentially: after 6 s about 60
    // × e^-6, or 0.15 degrees, is left of the knock. The rest of the margin below is for the
    // wobble, which never stops.
    w.advance(6.0f);
    const float r = w.roll();
    // The smaller of the two distances to upright, so that 359 counts as 1 degree off.
    EXPECT_LT(std::min(r, 360.0f - r), 4.0f) << r;  // upright but for the wobble
}

// --- Volleys -------------------------------------------------------------------------------------

TEST(ControllerCannons, NamesOfTheCannonPoints) {
    struct Case {
        int k;
        const char* left;
        const char* right;
    };
    // Index 0 has no digit in its name: the first point is "spawn", not "spawn0". The left side
    // only adds an "l" at the end.
    for (const Case c : {Case{0, "spawnl", "spawn"}, Case{1, "spawn1l", "spawn1"},
                         Case{2, "spawn2l", "spawn2"}, Case{12, "spawn12l", "spawn12"}}) {
        EXPECT_EQ(Controller::leftCannonName(c.k), c.left);
        EXPECT_EQ(Controller::rightCannonName(c.k), c.right);
    }
    EXPECT_EQ(Controller::forwardCannonName(1), "spawn1f");
    EXPECT_EQ(Controller::forwardCannonName(2), "spawn2f");
}

TEST(ShipController, WithThreeCannonsTheLeftVolleyChoosesAmongItsThreePoints) {
    ShipWorld w;
    w.ship({}, 0.0f, [&] { w.controller->numberCannons = 3; });
    std::set<std::string> chosen;
    // The point is drawn at random, so the test needs enough volleys for all three to turn up;
    // with even chances, missing one in 200 is practically impossible.
    for (int i = 0; i < 200; ++i) {
        // Armed anew each round, because FireL() disarms the side.
        w.controller->left_cannons = true;
        w.controller->FireL();
        EXPECT_FALSE(w.controller->left_cannons);
        EXPECT_EQ(Controller::leftCannonName(w.controller->lf), w.controller->ln);
        chosen.insert(w.controller->ln);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"spawnl", "spawn1l", "spawn2l"}));
    // Index 0 must be logged under its name without a digit.
    EXPECT_EQ(logLinesStartingWith("ln_spawn0l"), 0);
    EXPECT_EQ(logLinesStartingWith("ln_"), 200);
}

TEST(ShipController, EachSideFiresAtMostOncePerTickWhileItsKeyIsHeld) {
    ShipWorld w;
    w.key(KeyCode::C, true);  // held from the first frame on
    w.ship({}, 0.0f, [&] {
        w.controller->numberCannons = 3;
        // In milliseconds: a tick every 0.25 s.
        w.controller->firedelay = 250.0f;
    });
    // Ends between the ticks at 1.0 and 1.25 s, so rounding in the frame times can't add or lose
    // one.
    w.advance(1.1f);
    // Ticks at once and 0.25, 0.5, 0.75 and 1.0 s later; C armed the side every frame.
    EXPECT_EQ(logLinesStartingWith("rn_"), 5);
    EXPECT_EQ(logLinesStartingWith("ln_"), 0);
    EXPECT_EQ(w.cannonballs(), 5);
    w.key(KeyCode::C, false);
    w.advance(1.0f);
    // C was still held after the tick at 1.0 s and armed the side again; the tick at 1.25 s fires
    // that shot, and nothing arms it afterwards.
    EXPECT_EQ(logLinesStartingWith("rn_"), 6) << "the side armed before the release goes off";
    w.advance(1.0f);
    EXPECT_EQ(logLinesStartingWith("rn_"), 6) << "then no more";
    EXPECT_FALSE(w.controller->right_cannons);
}

TEST(ShipController, AVolleyLaunchesACannonballFromTheChosenPoint) {
    ShipWorld w;
    w.ship({5.0f, 0.0f, 0.0f}, 90.0f, [&] { w.controller->cannonAttack = 30; });
    dw::Transform* point = w.shipObject->transform().find("SpawnPoints/spawn");
    point->setLocalPosition({2.0f, 1.0f, 0.0f});
    point->setLocalEulerAngles({-8.0f, 90.0f, 0.0f});
    w.controller->right_cannons = true;
    w.controller->FireR();  // numberCannons 0: always index 0, "spawn"
    EXPECT_EQ(w.controller->rn, "spawn");
    EXPECT_EQ(logLinesStartingWith("rn_spawn"), 1);
    auto balls = w.rt.findObjectsOfType<BulletStatusC>();
    ASSERT_EQ(balls.size(), 1u);
    const BulletStatusC& ball = *balls[0];
    // The ship stands away from the origin and is turned, so a ball placed by the point's local
    // position or rotation would not match.
    EXPECT_NEAR(glm::distance(ball.transform().position(), point->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(dw::angleBetween(ball.transform().rotation(), point->rotation()), 0.0f, 1e-2f);
    EXPECT_EQ(ball.shooterTag, "Player");
    EXPECT_EQ(ball.shooter.get(), w.shipObject);
    EXPECT_EQ(ball.playerAttack, 30);
    // In whole numbers 30 × 85 / 100 is 25: the damage may vary, but not below 85 percent of the
    // attack, rounded down.
    EXPECT_GE(ball.totalDamage, 30 * 85 / 100);
}

TEST(ShipController, WithoutItsCannonPointTheSideIsDisarmedAllTheSame) {
    ShipWorld w;
    w.withCannonPoints = false;
    w.ship({}, 0.0f, [&] { w.controller->numberCannons = 3; });
    w.controller->left_cannons = true;
    w.controller->FireL();
    // If a missing point left the side armed, the volley would be tried and logged again at each
    // tick.
    EXPECT_FALSE(w.controller->left_cannons);
    EXPECT_EQ(logLinesStartingWith("ln_"), 1) << "chosen and named all the same";
    EXPECT_EQ(w.cannonballs(), 0);
}

TEST(ShipController, XArmsTheForwardVolleyButOnlyABigShipFiresIt) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big);
        ShipWorld fresh;
        fresh.ship({}, 0.0f, [&] { fresh.controller->is_big = big; });
        fresh.key(KeyCode::X, true);
        // X is down for a single frame, so the side is armed once and a big ship fires one volley
        // in the second that follows.
        fresh.step();
        fresh.key(KeyCode::X, false);
        fresh.advance(1.0f);
        if (big) {
            EXPECT_FALSE(fresh.controller->forward_cannons);
            EXPECT_EQ(logLinesStartingWith("fn_"), 1);
            // The forward side draws from indexes 1 and 2 only; unlike the other sides it has no
            // point without a digit.
            EXPECT_TRUE(fresh.controller->fn == "spawn1f" || fresh.controller->fn == "spawn2f");
        } else {
            EXPECT_TRUE(fresh.controller->forward_cannons) << "nothing ever fires or clears it";
            EXPECT_EQ(logLinesStartingWith("fn_"), 0);
        }
        EXPECT_EQ(fresh.cannonballs(), big ? 1 : 0);
    }
}

// --- The chase camera ----------------------------------------------------------------------------

TEST(ShipController, ZoomingStopsAtTheLimits) {
    struct Case {
        float height, dist, scroll;
        bool zooms;
    };
    // Height and distance share their limits: 8 going in and twice that, 16, going out. Either one
    // at its limit stops both, which keeps the two in step. Only the limit in the direction of the
    // scroll counts, so a height of 17 can still come back in.
    const Case cases[] = {
        {14.0f, 10.0f, 0.1f, true},    // in
        {14.0f, 10.0f, -0.1f, true},   // out
        {8.0f, 10.0f, 0.1f, false},    // the height at its limit
        {14.0f, 8.0f, 0.1f, false},    // the distance at its limit
        {8.0f, 10.0f, -0.1f, true},    // out from the limit
        {16.0f, 10.0f, -0.1f, false},  // the height at twice its limit
        {14.0f, 16.0f, -0.1f, false},  // the distance at twice its limit
        {17.0f, 10.0f, 0.1f, true},    // in from past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << ", " << c.dist << " by " << c.scroll);
        ShipWorld fresh;
        fresh.ship();
        fresh.controller->maxHeight = c.height;
        fresh.controller->maxDist = c.dist;
        fresh.axis("Mouse ScrollWheel", c.scroll);
        fresh.step();
        // A scroll of 0.1 takes 0.8 off the height and 0.2 off the distance, so 14 and 10 become
        // 13.2 and 9.8.
        const float dh = c.zooms ? -8.0f * c.scroll : 0.0f;
        const float dd = c.zooms ? -2.0f * c.scroll : 0.0f;
        EXPECT_NEAR(fresh.controller->maxHeight, c.height + dh, 1e-5f);
        EXPECT_NEAR(fresh.controller->maxDist, c.dist + dd, 1e-5f);
    }
}

TEST(ShipController, AtRestTheCameraSettlesATenthAndAFifthOfTheWayEachFrame) {
    ShipWorld w;
    w.ship();
    FollowShip::height = 4.0f;
    FollowShip::distance = 20.0f;
    w.step();
    // The height covers a tenth of its gap, 4 to 5, and the distance a fifth, 20 to 18.
    EXPECT_NEAR(FollowShip::height, 4.0f + (14.0f - 4.0f) / 10.0f, 1e-4f);
    EXPECT_NEAR(FollowShip::distance, 20.0f + (10.0f - 20.0f) / 5.0f, 1e-4f);
}

TEST(ShipController, SpeedPullsTheCameraTowardsHalfItsTargets) {
    ShipWorld w;
    w.ship();
    w.body->setVelocity({0.0f, 0.0f, 1.5f});
    w.step();
    // At speed 1.5 half the height gap and a tenth of the distance gap, then the settle.
    const float pulledH = 14.0f - 1.5f * (14.0f - 7.0f) / 3.0f;
    // Worked through, with the camera starting at its targets: the height is pulled from 14 to
    // 10.5 and settles back to 10.85, the distance from 10 to 9.5 and back to 9.6. The settle
    // comes after the pull; the other order would give different numbers.
    const float pulledD = 10.0f - 1.5f * (10.0f - 5.0f) / 15.0f;
    EXPECT_NEAR(FollowShip::height, pulledH + (14.0f - pulledH) / 10.0f, 1e-3f);
    EXPECT_NEAR(FollowShip::distance, pulledD + (10.0f - pulledD) / 5.0f, 1e-3f);
}

TEST(ShipController, AtTopSpeedTheCameraStaysBetweenItsTargetsAndTheirHalves) {
    ShipWorld w;
    w.ship();
    // At speed 10 the height's share, speed / 3, is over 1: unchecked, the pull would take it from
    // 14 to about -9. The bounds below hold it to half its target.
    w.body->setVelocity({0.0f, 0.0f, 10.0f});
    // Checked in each frame, because a camera that swings past its bounds and returns would look
    // right at the end.
    for (int i = 0; i < 300; ++i) {
        w.step();
        ASSERT_GE(FollowShip::height, 7.0f - 1e-3f) << "frame " << i;
        ASSERT_LE(FollowShip::height, 14.0f + 1e-3f) << "frame " << i;
        ASSERT_GE(FollowShip::distance, 5.0f - 1e-3f) << "frame " << i;
        ASSERT_LE(FollowShip::distance, 10.0f + 1e-3f) << "frame " << i;
    }
    const float settled = FollowShip::height;
    w.step();
    EXPECT_NEAR(FollowShip::height, settled, 1e-3f) << "it comes to rest, not swinging";
}

}  // namespace
}  // namespace shiptest
