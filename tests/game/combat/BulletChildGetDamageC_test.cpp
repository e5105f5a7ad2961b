// A secondary piece of a blow copies the damage and side of its master once, when it starts.

#include "game/combat/BulletChildGetDamageC.h"

#include "CombatScene.h"
#include "game/arpg/BulletStatusC.h"

namespace {

using BlowPiece = CombatScene;

// Both statuses are filled or made before the first frame, since the copy happens when the piece
// starts, not when the component is added.
TEST_F(BlowPiece, CopiesDamageAndSideOnceWhenItStarts) {
    auto& master = rt.createObject("blow").addComponent<BulletStatusC>();
    master.totalDamage = 77;
    master.shooterTag = "Enemy";
    dw::SceneObject& piece = rt.createObject("splash");
    auto& own = piece.addComponent<BulletStatusC>();
    piece.addComponent<BulletChildGetDamageC>().master = &master.object();
    frames(1);
    EXPECT_EQ(own.totalDamage, 77);
    EXPECT_EQ(own.shooterTag, "Enemy");
    // The master now differs in both fields, so a piece that read it every frame would show 5 and
    // "Player" after the next step.
    master.totalDamage = 5;
    master.shooterTag = "Player";
    frames(1);
    EXPECT_EQ(own.totalDamage, 77) << "later changes on the master are not followed";
    EXPECT_EQ(own.shooterTag, "Enemy");
}

TEST_F(BlowPiece, MissingMasterOrStatusLeavesThePieceAsItIs) {
    dw::SceneObject& piece = rt.createObject("splash");
    auto& own = piece.addComponent<BulletStatusC>();
    own.totalDamage = 3;
    piece.addComponent<BulletChildGetDamageC>();
    auto& orphan = rt.createObject("bare").addComponent<BulletChildGetDamageC>();
    // Here the master has a status but the component's own object has none, the reverse of the
    // piece above, which has a status but no master.
    orphan.master = &piece;
    frames(1);
    EXPECT_EQ(own.totalDamage, 3);
}

}  // namespace
