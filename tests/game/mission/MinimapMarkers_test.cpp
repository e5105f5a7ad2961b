// The map marks what the running mission still wants taken.

#include "game/mission/MinimapMarkers.h"

#include <algorithm>

#include "MissionScene.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/common/Layers.h"

namespace {

// Adds a map camera and markers to the built mission. Marks are read back from the GUI commands of
// the last frame, and every command counts as a mark, so another GUI drawer in this scene would
// upset the counts.
class Markers : public MissionScene {
protected:
    MinimapMarkers& markers(gameplay& g) {
        rt.service<dw::GuiPass>();
        dw::SceneObject& map = rt.createObject("MapCamera");
        map.transform().setPosition({0.0f, 60.0f, 0.0f});
        // Turned 90 degrees about x, the camera looks straight down from a height of 60. Its
        // viewport is a quarter of the screen each way, against the right side.
        map.transform().setRotation(dw::eulerToQuat(dw::Vec3(90.0f, 0.0f, 0.0f)));
        camera = &map.addComponent<dw::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 30.0f;
        camera->rect = {0.75f, 0.0f, 0.25f, 0.25f};
        auto& m = rt.createObject("Markers").addComponent<MinimapMarkers>();
        m.mission = g;
        m.mapCamera = *camera;
        m.marker = std::make_shared<dw::Texture2D>("mark", 4, 4);
        return m;
    }
    dw::SceneObject& thing(const char* name, const char* tag, int layer, dw::Vec3 at) {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag(tag);
        o.setLayer(layer);
        o.transform().setPosition(at);
        return o;
    }
    /// The rects of the marks drawn in the next frame.
    std::vector<dw::Rect> drawn() {
        // A frame has to run before the commands are read, so each call also moves the game on by
        // one frame.
        frames(1);
        std::vector<dw::Rect> out;
        for (const dw::GuiCommand& c : rt.service<dw::GuiPass>().lastFrame()) out.push_back(c.rect);
        return out;
    }
    dw::Camera* camera = nullptr;
};

// The shark and the dolphin share a tag and differ only by layer, while the diamond has another
// tag. One mark therefore shows that both tag and layer are weighed against the goal.
TEST_F(Markers, OnlyWhatTheMissionStillWantsIsMarked) {
    storedLevel(5);  // one shark
    gameplay& g = startMission();
    MinimapMarkers& m = markers(g);
    thing("Shark", "Enemy", layers::kShark, {5.0f, 0.0f, 5.0f});
    thing("Dolphin", "Enemy", layers::kDolphin, {-5.0f, 0.0f, 5.0f});
    thing("Diamond", "diamond", 0, {0.0f, 0.0f, -5.0f});
    frames(1);
    ASSERT_EQ(m.objectives().size(), 1u);
    EXPECT_EQ(m.objectives()[0], (dw::Vec3{5.0f, 0.0f, 5.0f}));
    EXPECT_EQ(drawn().size(), 1u);

    // No frame runs between the change and the question: objectives() works from the tally as it
    // stands when called.
    gameplay::shark = 1;  // the goal is met: nothing left to mark
    EXPECT_TRUE(m.objectives().empty());
}

TEST_F(Markers, MarksSitOnTheMapAndWhatIsOffItAtItsEdge) {
    storedLevel(1);  // the two diamonds
    gameplay& g = startMission();
    markers(g);
    // The order matters: marks[0] below is taken to be "Near" and marks[1] to be "Far". The
    // scene's own two diamonds are built without the "diamond" tag and add no marks.
    thing("Near", "diamond", 0, {0.0f, 0.0f, 0.0f});
    thing("Far", "diamond", 0, {500.0f, 0.0f, 0.0f});
    const dw::Vec4 map = camera->pixelRect();
    const std::vector<dw::Rect> marks = drawn();
    ASSERT_EQ(marks.size(), 2u);
    for (const dw::Rect& r : marks) {
        EXPECT_GE(r.x, map.x);
        EXPECT_LE(r.x + r.width, map.x + map.z + 1e-3f);
        EXPECT_GE(r.y, map.y);
        EXPECT_LE(r.y + r.height, map.y + map.w + 1e-3f);
    }
    // "Near" lies right under the camera, so its mark is centred to within a pixel. "Far", 500
    // units east, is held back until its right side touches the map's right side.
    EXPECT_NEAR(marks[0].x + marks[0].width / 2, map.x + map.z / 2, 1.0f) << "the centre";
    EXPECT_NEAR(marks[1].x + marks[1].width, map.x + map.z, 1e-3f) << "east, at the edge";

    camera->object().setActive(false);  // the map hidden, as over a window
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
