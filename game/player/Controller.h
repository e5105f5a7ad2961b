#pragma once
// Controller: steers the player's ship, a rigid body floating on the water. The up arrow pushes
// it forward; the left and right arrows let the "Horizontal" axis turn it with a torque and lean
// it into the turn; a constant self-righting roll with a slow wobble keeps it upright. Z, X and
// C arm the left, forward and right volleys, which their repeating timers fire from a cannon
// point under the child "SpawnPoints". The mouse wheel zooms the chase camera (FollowShip),
// whose shared height and distance this component drives every frame.
//
// Angles are the ship's Euler angles in degrees, each in [0, 360): x pitch, y heading, z roll.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace dw {
class Rigidbody;
}

class Controller : public dw::Component {
public:
    /// Thrust is applied only while the ship is slower than this (units per second).
    float maxSpeed = 10.0f;
    /// Thrust strength.
    float speed = 7.0f;
    /// Not used by the behaviour.
    float reverse = 2.0f;
    /// 1 from the first frame a turn key is held on; a factor of the turning torque.
    float turning = 0.0f;
    /// Roll angle measured from upside down (the self-righting's working value).
    float tra = 0.0f;
    /// Roll rate of the self-righting, degrees per second.
    float change = 0.0f;
    /// Volley period in milliseconds.
    float firedelay = 100.0f;
    /// The volley on that side is armed (its key was held since the side last fired).
    bool left_cannons = false;
    bool right_cannons = false;
    bool forward_cannons = false;
    /// Seconds of frame time since the start; the phase of the wobble.
    float t = 0.0f;
    /// Camera height and distance targets, changed by zooming.
    float maxHeight = 14.0f;
    float maxDist = 10.0f;
    /// Zoom limits: zooming in stops at them, zooming out at twice them.
    float maxHeightM = 8.0f;
    float maxDistM = 8.0f;
    /// Cannon index last drawn for the right, left and forward volleys.
    int rf = 0;
    int lf = 0;
    int ff = 0;
    /// Name of the cannon point last chosen for the right, left and forward volleys.
    std::string rn;
    std::string ln;
    std::string fn;
    /// Divisor of the lean into a turn; grows with the present lean.
    float opt = 0.0f;
    /// Not used by the behaviour.
    float traRot = 0.0f;
    /// Cannons on each side.
    int numberCannons = 0;
    /// The ship also has forward cannons.
    bool is_big = false;
    /// What a volley launches from the chosen cannon point: a blow (BulletShotC and
    /// BulletStatusC); none: the volley only chooses and names the point.
    dw::TemplateRef cannonball;
    /// The attack handed to each cannonball's damage.
    int cannonAttack = 10;

    void start() override;
    void update() override;

    /// The volleys, run by their repeating timers: each fires once if its side is armed.
    void FireL();
    void FireR();
    void FireF();

    /// The cannon point names: "spawnl", "spawn1l", ... on the left; "spawn", "spawn1", ... on
    /// the right; "spawn1f" and "spawn2f" forward.
    [[nodiscard]] static std::string leftCannonName(int k);
    [[nodiscard]] static std::string rightCannonName(int k);
    [[nodiscard]] static std::string forwardCannonName(int k);

private:
    void thrust(float dt, float shipSpeed);
    void turn(float dt, float shipSpeed, float turnRate);
    void keepLevel();
    void selfRight(float dt, float shipSpeed);
    void armVolleys();
    void adjustCamera(float shipSpeed);
    /// Logs the chosen point, launches from it if it exists; the side is disarmed by the caller.
    void fire(const std::string& logPrefix, const std::string& pointName);

    dw::Ref<dw::Rigidbody> body_;
};
