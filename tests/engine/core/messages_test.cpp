/*
 * Checks how a named message sent to a scene object reaches the component methods registered under
 * that name. The registrars at namespace scope tie a name and a component type to a method before
 * the tests run, so both tests see the same registrations. Each test then adds the components it
 * wants, sends by name, and reads counters or the log to see who answered.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

struct Brain : Component {
    int flinches = 0;
    float lastDamage = 0;
    void Flinch() { ++flinches; }
    void Hurt(float d) { lastDamage = d; }
};
struct Other : Component {
    int flinches = 0;
    void Flinch() { ++flinches; }
};
const MessageRegistrar<Brain> kFlinch("Flinch", &Brain::Flinch);
const MessageRegistrar<Brain> kHurt("Hurt", &Brain::Hurt);
const MessageRegistrar<Other> kOtherFlinch("Flinch", &Other::Flinch);

TEST(Messages, EveryAnsweringComponentHearsIt) {
    Runtime rt;
    SceneObject& o = rt.createObject("Shark");
    Brain& b = o.addComponent<Brain>();
    Other& x = o.addComponent<Other>();
    EXPECT_TRUE(o.sendMessage("Flinch"));
    EXPECT_EQ(b.flinches, 1);
    EXPECT_EQ(x.flinches, 1);
    o.sendMessage("Hurt", 12);  // an int argument converts to the receiver's float
    EXPECT_FLOAT_EQ(b.lastDamage, 12.0f);
}

TEST(Messages, MissingReceiverIsAnErrorOnlyWhenRequired) {
    Runtime rt;
    SceneObject& o = rt.createObject("Rock");
    Log::clear();
    EXPECT_FALSE(o.sendMessage("Flinch"));
    EXPECT_FALSE(Log::contains("no receiver"));
    // The empty braces pass no argument; the third parameter demands a receiver, which turns the
    // silent false above into a logged one.
    EXPECT_FALSE(o.sendMessage("Flinch", {}, true));
    EXPECT_TRUE(Log::contains("Rock: message \"Flinch\" has no receiver"));
}

}  // namespace
}  // namespace dw
