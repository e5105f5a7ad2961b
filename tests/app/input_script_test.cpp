/*
 * Exercises scripted input from text to effect. Parsing turns JSON into a script or fails with a
 * message, install hooks the script into a Runtime and returns a handle, and each step of the
 * runtime plays the events of one frame. The rejection tests compare messages; the playback tests
 * look at the Input service, the scene, the log or a callback that receives pointer events. The
 * handle must be held while stepping, because dropping it ends playback. Frames count from 1, so
 * the first step plays frame 1.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/automation/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace dw {
namespace {

// Each row pairs a bad script with a fragment its message must contain, so a row pins only the
// part it is about, such as the event's index or the suggested spelling. Events are numbered from
// 0 in file order: the row with key 99999 in its second event expects "event 1".
TEST(InputScript, MalformedScriptsNameTheEvent) {
    // Some numbers here would pass if they were cut to 32 bits before the range check: 4294967328
    // is 2^32 + 32 and would become key 32, and finger id 4294967296 would become 0.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"not json", "not valid JSON"},
        {"{}", "needs {\"events\""},
        {R"({"events": [{"key_down": 32}]})", "event 0: \"frame\" must be"},
        {R"({"events": [{"frame": 0, "key_down": 32}]})", "event 0: \"frame\" must be"},
        {R"({"events": [{"frame": 1, "key_down": 32}, {"frame": 2, "key_down": 99999}]})",
         "event 1: \"key_down\" needs a key"},
        {R"({"events": [{"frame": 1, "fly": true}]})", "event 0: unknown action \"fly\""},
        {R"({"events": [{"frame": 1}]})", "event 0: no action"},
        {R"({"events": [{"frame": 1, "key_down": 32, "key_up": 32}]})",
         "event 0: more than one action"},
        {R"({"events": [{"frame": 1, "axis": {"name": "Horizontal"}}]})",
         "event 0: \"axis\" needs"},
        {R"({"events": [{"frame": 1, "click": ""}]})", "event 0: \"click\" needs an object name"},
        {R"({"events": [{"frame": 1, "teleport": {"object": "Player"}}]})",
         "event 0: \"teleport\" needs"},
        // Misspelt keys at any level are refused, not skipped.
        {R"({"evnets": [{"frame": 1, "key_down": 32}]})",
         "input script: unknown key \"evnets\" in the script (did you mean \"events\"?)"},
        {R"({"events": [{"frame": 1, "kye_down": 32}]})",
         "event 0: unknown action \"kye_down\" (did you mean \"key_down\"?)"},
        {R"({"events": [{"frame": 1, "axis": {"name": "Vertical", "value": 1, "vlaue": 0}}]})",
         "event 0: unknown key \"vlaue\" in \"axis\""},
        {R"({"events": [{"frame": 1, "teleport": {"object": "Player", "to": "Den", "from": "X"}}]})",
         "event 0: unknown key \"from\" in \"teleport\""},
        // A repeated key would otherwise quietly keep only its last value.
        {R"({"events": [{"frame": 1, "key_down": 32}, {"frame": 2, "frame": 9, "key_up": 32}]})",
         "input script event 1: key \"frame\" is given twice"},
        {R"({"events": [{"frame": 1, "axis": {"name": "Vertical", "name": "Horizontal", "value": 1}}]})",
         "input script event 0: key \"name\" is given twice"},
        {R"({"events": [], "events": []})", "input script: key \"events\" is given twice"},
        // Numbers that do not fit are refused, not cut down to fit.
        {R"({"events": [{"frame": 1, "key_down": 4294967328}]})",
         "event 0: \"key_down\" needs a key number from 1 to 511, not 4294967328"},
        {R"({"events": [{"frame": 1, "key_up": -1}]})", "event 0: \"key_up\" needs a key number"},
        {R"({"events": [{"frame": 18446744073709551615, "key_down": 32}]})",
         "event 0: \"frame\" must be"},
        // Names the input does not know do nothing, so they are mistakes.
        {R"({"events": [{"frame": 1, "axis": {"name": "Horizonal", "value": 1}}]})",
         "event 0: unknown axis \"Horizonal\" (did you mean \"Horizontal\"?)"},
        {R"({"events": [{"frame": 1, "button_down": "Shoot"}]})",
         "event 0: unknown button \"Shoot\" (known: Horizontal, Vertical, Jump, Fire1, Fire2, "
         "Fire3, Mouse X)"},
        {R"({"events": [{"frame": 1, "button_up": "Fire4"}]})",
         "event 0: unknown button \"Fire4\" (did you mean"},
        {"{\"events\": [{\"frame\": 1, \"axis\": {\"name\": \"Up\\u001b[2J\", \"value\": 1}}]}",
         "event 0: unknown axis \"Up\\x1b[2J\""},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 0, "x": 10}}]})",
         "event 0: \"finger_down\" needs {\"id\": 0 to 9, \"x\": 0 to 1279, \"y\": 0 to 719} in "
         "pixels of the 1280 x 720 screen: \"y\" is missing"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 10, "x": 1, "y": 1}}]})",
         "\"id\" is missing or not 0 to 9"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 4294967296, "x": 1, "y": 1}}]})",
         "\"id\" is missing or not 0 to 9"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": -1, "x": 1, "y": 1}}]})",
         "\"id\" is missing or not 0 to 9"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 1.5, "x": 1, "y": 1}}]})",
         "\"id\" is missing or not 0 to 9"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 0, "x": 1280, "y": 1}}]})",
         "\"x\" is off the screen"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 0, "x": 5, "y": -0.5}}]})",
         "\"y\" is off the screen"},
        {R"({"events": [{"frame": 1, "finger_down": {"id": 0, "x": "5", "y": 1}}]})",
         "\"x\" is missing or not a number"},
        {R"({"events": [{"frame": 1, "finger_move": {"id": 0, "x": 5, "y": 1, "z": 0}}]})",
         "event 0: unknown key \"z\" in \"finger_move\""},
        {R"({"events": [{"frame": 1, "finger_up": {"id": 0, "x": 5}}]})",
         "event 0: unknown key \"x\" in \"finger_up\""},
        {R"({"events": [{"frame": 1, "finger_dwon": {"id": 0, "x": 5, "y": 5}}]})",
         "event 0: unknown action \"finger_dwon\" (did you mean \"finger_down\"?)"},
        {R"({"events": [{"frame": 1, "finger_up": 0}]})", "\"finger_up\" needs"},
    };
    for (const Case& c : cases) {
        // Adds the script's text to a failure report, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.text);
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error));
        // The full message is printed when the fragment is not in it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A path can be refused for what it names, before there is text to parse. The two cases are a
// device and a missing file, and the first needs a system that has /dev/zero.
TEST(InputScript, OnlyARegularFileOfAFewMegabytesIsRead) {
    std::string error;
    // Read as a file, /dev/zero would fill memory for as long as the game let it.
    EXPECT_FALSE(InputScript::load("/dev/zero", error));
    EXPECT_EQ(error, "input script /dev/zero is a device, not a regular file");
    // The string still holds the first message, so the comparison below also shows that a new
    // failure replaces the old text and does not add to it.
    EXPECT_FALSE(InputScript::load("/nonexistent/script.json", error));
    EXPECT_EQ(error, "input script /nonexistent/script.json does not exist");
}

// Follows two control bytes from the script to the log. Parsing accepts the names, but the runtime
// holds no such objects, so the teleport is skipped and the log line quotes both names, with the
// newline as 0a and the bell as 07 in hexadecimal.
TEST(InputScript, ObjectNamesAreLoggedWithControlBytesEscaped) {
    std::string error;
    // The doubled backslashes reach the parser as JSON escapes, so the control bytes appear only
    // once the JSON is decoded; JSON does not allow them raw inside a string.
    auto script = InputScript::parse(
        "{\"events\": [{\"frame\": 1, \"teleport\": {\"object\": \"Ghost\\n\", \"to\": "
        "\"A\\u0007\"}}]}",
        error);
    ASSERT_TRUE(script) << error;
    Runtime rt;
    PhaseHandle playback = script->install(rt, nullptr);
    // Cleared after installing, so that only what the step logs can match.
    Log::clear();
    rt.step(1.0f / 60.0f);
    EXPECT_TRUE(Log::contains("teleport of \"Ghost\\x0a\" to \"A\\x07\" skipped"));
}

// Plays a key, an axis, a button and two teleports over five frames. The script lists frame 3
// before frame 2, so the events have to be played by frame number and not by their place in the
// file.
TEST(InputScript, EventsApplyAtTheStartOfTheirFrame) {
    std::string error;
    auto script = InputScript::parse(R"({"events": [
        {"frame": 3, "key_down": 32},
        {"frame": 2, "axis": {"name": "Horizontal", "value": -0.5}},
        {"frame": 4, "key_up": 32},
        {"frame": 4, "button_down": "Fire1"},
        {"frame": 5, "teleport": {"object": "Player", "to": "SpawnPoint"}},
        {"frame": 5, "teleport": {"object": "Ghost", "to": "SpawnPoint"}}
    ]})",
                                     error);
    ASSERT_TRUE(script) << error;
    Runtime rt;
    Input& in = rt.service<Input>();
    rt.createObject("Player");
    SceneObject& spawn = rt.createObject("SpawnPoint");
    spawn.transform().setPosition({4, 5, 6});
    spawn.setActive(false);  // a teleport target may be inactive

    // Notes each press or release together with the frame in which update saw it, so the test can
    // check when an event took effect as well as that it did.
    struct Watch : Component {
        std::vector<std::string> seen;
        void update() override {
            Input& in = object().runtime().service<Input>();
            auto f = object().runtime().time().frameCount();
            if (in.getKeyDown(32)) seen.push_back("jump-down@" + std::to_string(f));
            if (in.getKeyUp(32)) seen.push_back("jump-up@" + std::to_string(f));
            if (in.getButtonDown("Fire1")) seen.push_back("fire@" + std::to_string(f));
        }
    };
    Watch& w = rt.createObject("W").addComponent<Watch>();
    PhaseHandle playback = script->install(rt, nullptr);
    Log::clear();
    // Five steps reach the last frame that has events; one fewer would leave the teleports
    // unplayed.
    for (int i = 0; i < 5; ++i) rt.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.5f);  // held until changed
    // Matching frame numbers show that an event lands before the components update in its frame.
    // Fire1 is not released, yet frame 5 adds no second entry, since a press is reported only
    // once. The order within frame 4 comes from the checks in update, not from the script.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"jump-down@3", "jump-up@4", "fire@4"}));
    EXPECT_EQ(rt.find("Player")->transform().position(), Vec3(4, 5, 6));
    // No object named Ghost was made, so that teleport moves nothing and leaves only a log line.
    EXPECT_TRUE(Log::contains("teleport of \"Ghost\" to \"SpawnPoint\" skipped"));
}

// A click is passed to the callback given to install, carrying the name of the object to click, so
// this test needs no real button.
TEST(InputScript, PointerActionsGoToTheUi) {
    std::string error;
    auto script = InputScript::parse(R"({"events": [{"frame": 1, "click": "PlayButton"}]})", error);
    ASSERT_TRUE(script);
    Runtime rt;
    std::string clicked;
    // The lambda writes to clicked by reference; clicked is declared before the handle and so
    // outlives it.
    PhaseHandle playback = script->install(rt, [&](Runtime&, const ScriptEvent& e) {
        if (e.kind == ScriptEvent::Kind::Click) clicked = e.name;
    });
    rt.step(0.016f);
    EXPECT_EQ(clicked, "PlayButton");
}

// Parsing follows each finger through the script in play order, so a bad sequence is refused
// before anything is installed. The messages still number events by their place in the file: in
// the last case event 1 plays at frame 2, and event 0 at frame 5 is the one refused.
TEST(InputScript, FingersThatDoNotTakeTurnsAreRefusedNamingTheEvent) {
    struct Case {
        const char* events;
        const char* error;
    } cases[] = {
        {R"({"frame": 1, "finger_move": {"id": 2, "x": 5, "y": 5}})",
         "input script event 0: finger 2 is not down"},
        {R"({"frame": 1, "finger_down": {"id": 0, "x": 5, "y": 5}},
            {"frame": 2, "finger_up": {"id": 0}},
            {"frame": 3, "finger_up": {"id": 0}})",
         "input script event 2: finger 0 is not down"},
        // Played by frame, so the later event in the file goes down first.
        {R"({"frame": 5, "finger_down": {"id": 1, "x": 5, "y": 5}},
            {"frame": 2, "finger_down": {"id": 1, "x": 9, "y": 9}})",
         "input script event 0: finger 1 is already down (since event 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        std::string error;
        // The rows hold bare events, so the enclosing object and array are added here.
        EXPECT_FALSE(InputScript::parse(std::string(R"({"events": [)") + c.events + "]}", error));
        // Compared whole, so an extra or missing word in the message fails the row.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The accepted counterpart. Finger 0 goes down, up and down again within frame 1, which works
    // only if events of one frame keep their file order. Finger 9 is the highest id, and (1279.5,
    // 719.5) is still on a screen where x = 1280 is refused. Fingers left down at the end are no
    // error.
    EXPECT_TRUE(InputScript::parse(R"({"events": [
        {"frame": 1, "finger_down": {"id": 0, "x": 5, "y": 5}},
        {"frame": 1, "finger_up": {"id": 0}},
        {"frame": 1, "finger_down": {"id": 0, "x": 6, "y": 6}},
        {"frame": 2, "finger_down": {"id": 9, "x": 1279.5, "y": 719.5}}
    ]})",
                                   error))
        << error;
}

// A finger_up names no position in the script, so the event must carry the finger's last one.
// Finger 3 moves to (950.5, 310) in frame 2 and comes up there in frame 3, while finger 0 keeps
// its own (160, 470) until frame 4.
TEST(InputScript, SeveralFingersPlayInOrderAndComeUpWhereTheyLastWere) {
    std::string error;
    auto script = InputScript::parse(R"({"events": [
        {"frame": 1, "finger_down": {"id": 0, "x": 160, "y": 560}},
        {"frame": 1, "finger_down": {"id": 3, "x": 900, "y": 300}},
        {"frame": 2, "finger_move": {"id": 3, "x": 950.5, "y": 310}},
        {"frame": 2, "finger_move": {"id": 0, "x": 160, "y": 470}},
        {"frame": 3, "finger_up": {"id": 3}},
        {"frame": 4, "finger_up": {"id": 0}}
    ]})",
                                     error);
    ASSERT_TRUE(script) << error;
    Runtime rt;
    std::vector<std::string> seen;
    PhaseHandle playback = script->install(rt, [&](Runtime& r, const ScriptEvent& e) {
        // The script holds only finger events, so what is neither down nor move must be up.
        const char* what = e.kind == ScriptEvent::Kind::FingerDown   ? "down"
                           : e.kind == ScriptEvent::Kind::FingerMove ? "move"
                                                                     : "up";
        // The frame number is read from the runtime during the call, so the record shows when an
        // event was really played.
        seen.push_back(fmt::format("{}@{} {} {},{}", what, r.time().frameCount(), e.finger,
                                   e.position.x, e.position.y));
    });
    for (int i = 0; i < 4; ++i) rt.step(0.016f);
    // In frame 2 finger 3 comes before finger 0, which is the script's order and not the order of
    // the ids.
    EXPECT_EQ(seen, (std::vector<std::string>{"down@1 0 160,560", "down@1 3 900,300",
                                              "move@2 3 950.5,310", "move@2 0 160,470",
                                              "up@3 3 950.5,310", "up@4 0 160,470"}));
}

// Separates two lifetimes: the script may be destroyed once it is installed, but the handle has to
// stay for playback to go on.
TEST(InputScript, PlaysOnAfterTheScriptIsGoneAndStopsWithItsHandle) {
    Runtime rt;
    Input& in = rt.service<Input>();
    // Declared outside the block so that it is still held after the script has been destroyed.
    PhaseHandle playback;
    {
        std::string error;
        auto script = InputScript::parse(
            R"({"events": [{"frame": 2, "key_down": 32}, {"frame": 4, "key_up": 32}]})", error);
        ASSERT_TRUE(script);
        playback = script->install(rt, nullptr);
    }  // the script goes; what the handler plays is its own
    // Two steps reach frame 2, whose key_down must still arrive although the script is gone.
    rt.step(0.016f);
    rt.step(0.016f);
    EXPECT_TRUE(in.getKey(32));
    playback.reset();  // frame 4's key_up never comes
    rt.step(0.016f);
    rt.step(0.016f);
    // Four frames have now run; had playback continued, the key_up of frame 4 would have released
    // the key.
    EXPECT_TRUE(in.getKey(32));
}

}  // namespace
}  // namespace dw
