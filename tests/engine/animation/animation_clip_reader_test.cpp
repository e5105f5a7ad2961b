/*
 * Feeds clip JSON to AnimationClipReader in two ways: as text through parse, and as files in a
 * folder through addFolder and a later lookup in Resources. Accepted clips are judged by sampling
 * their tracks, refused ones by a null result and a message that says where the fault lies. parse
 * hands that message back in its error argument, while a refused file's message is looked for in
 * Log. The log is shared by the tests, so the fixture clears it before each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationClipReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace dw {
namespace {

class AnimationClipReaderTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
};

// The second argument of parse is the name a clip gets when its JSON gives none. The first JSON
// names itself "bite", so "unused" must not turn up; the second has no name and takes the
// argument.
TEST_F(AnimationClipReaderTest, ReadsAClipWithItsTracks) {
    std::string error;
    auto clip = AnimationClipReader::parse(R"({
        "name": "bite", "length": 0.4, "wrapMode": "PingPong",
        "tracks": [
            {"path": "Head/Jaw", "interpolation": "Step",
             "euler": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [35, 0, 0]}]},
            {"path": "",
             "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 0, 2]}],
             "rotation": [{"time": 0, "value": [0, 0, 0, 1]}],
             "scale": [{"time": 0.1, "value": [1, 2, 1]}]}]})",
                                           "unused", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "bite");
    EXPECT_FLOAT_EQ(clip->length(), 0.4f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
    const TransformTrack* jaw = clip->findTrack("Head/Jaw");
    ASSERT_NE(jaw, nullptr);
    EXPECT_EQ(jaw->interpolation(), Interpolation::Step);
    // 0.3 s lies past the last key at 0.2 s, so the jaw holds that key's 35 degrees.
    EXPECT_LT(angleBetween(jaw->sampleRotation(0.3f), eulerToQuat({35, 0, 0})), 0.01f);
    const TransformTrack* self = clip->findTrack("");
    ASSERT_NE(self, nullptr);
    // Halfway between z = 0 at 0 s and z = 2 at 0.4 s gives 1.
    EXPECT_NEAR(self->samplePosition(0.2f).z, 1.0f, 1e-5f);
    // The single scale key stands at 0.1 s; a time before the first key takes that key's value.
    EXPECT_EQ(self->sampleScale(0.0f), Vec3(1, 2, 1));
    // Quaternions are written x, y, z, w, so [0, 0, 0, 1] is no rotation.
    EXPECT_LT(angleBetween(self->sampleRotation(0.0f), kIdentity), 0.01f);

    auto unnamed = AnimationClipReader::parse(R"({"tracks": []})", "from the file name", error);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->name(), "from the file name");
    EXPECT_EQ(unnamed->wrapMode(), WrapMode::Once);
}

struct BadClip {
    const char* json;
    const char* error;  // part of the message, which names where it is wrong
};

TEST_F(AnimationClipReaderTest, MalformedClipsAreRefusedSayingWhere) {
    // Positions in the messages count from 0, so tracks[1] is the second track. An all-zero
    // quaternion is refused because it has no length to normalise and so stands for no rotation.
    const BadClip cases[] = {
        {"[1, 2]", "clip: expected a JSON object"},
        {R"({"name": "x", "loop": true})", "loop: unknown member"},
        {R"({"length": -1})", "length: a length is 0 or more"},
        {R"({"wrapMode": "Bounce"})", "wrapMode: expected Once, Loop, PingPong or ClampForever"},
        {R"({"tracks": [{"position": []}]})", "tracks[0].path: expected the path"},
        {R"({"tracks": [{"path": "A"}, {"path": "A"}]})", "tracks[1].path: a second track"},
        {R"({"tracks": [{"path": "A", "interpolation": "Cubic"}]})", "tracks[0].interpolation"},
        {R"({"tracks": [{"path": "A", "euler": [], "rotation": []}]})",
         "either \"euler\" or \"rotation\""},
        {R"({"tracks": [{"path": "A", "position": [{"time": 0, "value": [1, 2]}]}]})",
         "tracks[0].position[0].value: expected an array of 3 numbers"},
        {R"({"tracks": [{"path": "A", "scale": [{"time": -2, "value": [1, 1, 1]}]}]})",
         "tracks[0].scale[0].time: times are seconds from 0"},
        {R"({"tracks": [{"path": "A", "rotation": [{"time": 0, "value": [0, 0, 0, 0]}]}]})",
         "tracks[0].rotation[0].value: a quaternion of all zeros"},
        {R"({"tracks": [{"path": "A", "position": [{"time": 0}]}]})",
         "a key needs \"time\" and \"value\""},
        {R"({"tracks": [{"path": "A", "position": [{"time": 0, "value": [0, 0, 0], "ease": 1}]}]})",
         "position[0].ease: unknown member"},
        {"{not json", "not valid JSON"},
    };
    for (const BadClip& c : cases) {
        // A fresh string for each case, so the message of the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(AnimationClipReader::parse(c.json, "clip", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST_F(AnimationClipReaderTest, ClipFoldersServeClipsByNameAndStayInsideTheFolder) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(testing::TempDir()) / "deepwake_clip_reader_test";
    // A failed ASSERT_NE below returns before the clean-up at the end, so leftovers of such a run
    // are removed here first.
    fs::remove_all(root);
    fs::create_directories(root / "clips");
    std::ofstream(root / "clips" / "reader test swim.json")
        << R"({"wrapMode": "Loop", "tracks": [{"path": "Tail", "euler": [{"time": 0, "value": [0, 0, 0]},
                                                                  {"time": 1, "value": [0, 30, 0]}]}]})";
    std::ofstream(root / "clips" / "reader test broken.json") << R"({"tracks": 3})";
    std::ofstream(root / "clips" / "reader test renamed.json") << R"({"name": "other"})";
    // A well-formed clip one level above the served folder: its content gives no reason to refuse
    // it, so the null result for "../reader test secret" has to come from the name.
    std::ofstream(root / "reader test secret.json") << R"({"tracks": []})";
    AnimationClipReader::addFolder(root / "clips");

    auto swim = Resources::get<AnimationClip>("reader test swim");
    ASSERT_NE(swim, nullptr);
    // The file holds no name, so the clip is called after the file without its extension.
    EXPECT_EQ(swim->name(), "reader test swim");
    EXPECT_EQ(swim->wrapMode(), WrapMode::Loop);
    EXPECT_EQ(Resources::get<AnimationClip>("reader test swim"), swim);  // made once

    EXPECT_EQ(Resources::get<AnimationClip>("reader test broken"), nullptr);
    EXPECT_TRUE(Log::contains("reader test broken.json\": tracks: expected an array of tracks"));
    // A name inside the file has to agree with the file's own; otherwise asking for one name would
    // hand out a clip called another.
    EXPECT_EQ(Resources::get<AnimationClip>("reader test renamed"), nullptr);
    EXPECT_TRUE(Log::contains("names its clip \"other\""));
    EXPECT_EQ(Resources::get<AnimationClip>("../reader test secret"), nullptr);
    EXPECT_EQ(Resources::get<AnimationClip>("reader test missing"), nullptr);

    EXPECT_TRUE(AnimationClipReader::isSafeFileName("Swiming Leg"));
    // Both kinds of slash and the colon are refused whatever the platform, as are names starting
    // with a dot and control characters such as a line break. Spaces are fine, as the name above
    // shows.
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "a\\b", "c:x", "line\nbreak"}) {
        EXPECT_FALSE(AnimationClipReader::isSafeFileName(bad)) << bad;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace dw
