// Renderer: draw lists per camera, instancing, culling, overlays, bad meshes (null back end).

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "tests/support/TempFolder.h"

namespace dw {
namespace {

// Builds small scenes, steps the runtime by a frame or more, and reads what the renderer recorded:
// a pass per drawing camera, with opaque and transparent batches of instances, plus totals in
// stats(). The fixture gives a test its own runtime, a shared cube mesh and a red-named material,
// so cubes batch together unless the test changes one. Scene changes must come before the step,
// since the draw data describes the last frame. Two tests at the end do without the fixture: one
// loads a scene from files, the other looks up named resources.
class RendererTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Members are initialized in the order they are declared, so runtime has to stand above this
    // reference. Asking for the service here also has it in place before a test adds its first
    // camera.
    Renderer& renderer = runtime.service<Renderer>();
    std::shared_ptr<Mesh> cube = Primitives::box();
    std::shared_ptr<Material> red = std::make_shared<Material>("red");

    // Places the camera at z = -10 with no rotation, looking along +z, so an object on the axis at
    // z lies z + 10 in front of it. The depth decides the order of passes, lower first.
    Camera& addCamera(const char* name, float depth) {
        SceneObject& o = runtime.createObject(name);
        o.transform().setPosition({0, 0, -10});
        Camera& c = o.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // Cubes made here point at the same mesh, and at red when no material is given, which lets
    // them share a draw. The renderer is returned so that a test can swap its mesh, layer or scale
    // before the step.
    MeshRenderer& addCube(Vec3 at, std::shared_ptr<Material> m = nullptr) {
        SceneObject& o = runtime.createObject("cube");
        o.transform().setPosition(at);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.sharedMesh = cube;
        r.sharedMaterial = m ? m : red;
        return r;
    }
};

// Materials that differ in colour alone draw as one, each instance in its own colour; another
// look (a texture here) is another draw.
TEST_F(RendererTest, RepeatedMeshesBecomeOneInstancedDraw) {
    addCamera("Main", 0);
    red->color = {1, 0, 0, 1};
    // Lays out five rows of ten in view of the camera. Integer division picks the row: i = 37
    // gives x = 7 - 5 = 2 and y = 3 - 2 = 1.
    for (int i = 0; i < 50; ++i)
        addCube({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 2.0f, 5});
    auto blue = std::make_shared<Material>("blue");
    blue->color = {0, 0, 1, 1};
    addCube({0, 0, 0}, blue);
    auto sand = std::make_shared<Material>("sand");
    sand->mainTexture = Resources::get<Texture2D>("sand");
    addCube({1, 0, 0}, sand);
    runtime.step(1.0f / 60.0f);

    const FrameDrawData& frame = renderer.lastDrawData();
    ASSERT_EQ(frame.passes.size(), 1u);
    const auto& batches = frame.passes[0].opaque;
    ASSERT_EQ(batches.size(), 2u);
    // The batches are told apart by material, so the test does not depend on which of them is
    // drawn first.
    const DrawBatch& plain = batches[0].material == sand.get() ? batches[1] : batches[0];
    const DrawBatch& sandy = batches[0].material == sand.get() ? batches[0] : batches[1];
    ASSERT_EQ(plain.instances.size(), 51u);
    ASSERT_EQ(plain.colors.size(), 51u);
    EXPECT_EQ(std::count(plain.colors.begin(), plain.colors.end(), red->color), 50);
    EXPECT_EQ(std::count(plain.colors.begin(), plain.colors.end(), blue->color), 1);
    EXPECT_EQ(sandy.instances.size(), 1u);
    EXPECT_EQ(sandy.material, sand.get());
    EXPECT_EQ(renderer.stats().drawCalls, 2);
    // 50 red cubes, one blue and one with the texture make 52 instances; a box has 12 triangles.
    EXPECT_EQ(renderer.stats().instances, 52);
    EXPECT_EQ(renderer.stats().triangles, 52 * 12);
}

// A round mesh small on screen is drawn as its stand-in of fewer triangles; near, as itself.
TEST_F(RendererTest, SmallRoundMeshesDrawWithFewerTriangles) {
    addCamera("Main", 0);
    auto sphere = Primitives::byName("Sphere");
    ASSERT_FALSE(sphere->lods().empty());
    // The camera stands at z = -10, so these balls are 2 and 410 units away.
    for (float z : {-8.0f, 400.0f}) {
        SceneObject& o = runtime.createObject("ball");
        o.transform().setPosition({0, 0, z});
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.sharedMesh = sphere;
        r.sharedMaterial = red;
    }
    runtime.step(1.0f / 60.0f);
    const auto& opaque = renderer.lastDrawData().passes.at(0).opaque;
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0].mesh, sphere.get()) << "the near one in full";
    EXPECT_EQ(opaque[1].mesh, sphere->lods().back().mesh.get()) << "the far one, a speck";
    EXPECT_LT(opaque[1].mesh->triangleCount(), sphere->triangleCount() / 4);

    Mesh& own = *runtime.objects().back()->getComponent<MeshRenderer>()->mesh();
    EXPECT_TRUE(own.lods().empty()) << "a copy is made to be changed: its own shape alone";
    sphere->setVertices(sphere->vertices());  // any change: the stand-ins show the old shape
    EXPECT_TRUE(sphere->lods().empty());
}

TEST_F(RendererTest, CamerasDrawByDepthAndSkipWhatTheyCannotSee) {
    // Created before the main camera but given a higher depth, so passes ordered by creation would
    // fail the checks below.
    Camera& minimap = addCamera("Minimap", 5);
    minimap.rect = {0.75f, 0.0f, 0.25f, 0.25f};
    // One bit stands for one layer: this mask lets in layer 3 and leaves out layer 0, where the
    // other cubes are.
    minimap.cullingMask = 1u << 3;
    addCamera("Main", -1);
    addCube({0, 0, 0});                       // in view, layer 0
    addCube({0, 0, -30});                     // behind both cameras
    addCube({0, 0, 2}).object().setLayer(3);  // seen by both
    // An inactive object and a disabled component are two separate ways to be left out. Both cubes
    // stand in view, so nothing else would hide them from the main camera.
    MeshRenderer& hidden = addCube({1, 0, 0});
    hidden.object().setActive(false);
    MeshRenderer& off = addCube({2, 0, 0});
    off.setEnabled(false);
    runtime.step(1.0f / 60.0f);

    const FrameDrawData& frame = renderer.lastDrawData();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_FLOAT_EQ(frame.passes[0].viewport.z, 1280.0f);  // main (depth -1) first
    // The viewport is in pixels: 0.75 of the 1280 wide screen is 960.
    EXPECT_FLOAT_EQ(frame.passes[1].viewport.x, 960.0f);
    // The main camera draws the plain cube and the one on layer 3; the minimap draws the latter
    // alone. Mesh and material are shared, so one batch holds them.
    EXPECT_EQ(frame.passes[0].opaque.at(0).instances.size(), 2u);
    EXPECT_EQ(frame.passes[1].opaque.at(0).instances.size(), 1u);
}

TEST_F(RendererTest, ACameraThatCullsSmallThingsLeavesThemOutOfItsPassOnly) {
    addCamera("Main", 0);
    Camera& map = addCamera("Map", 1);
    // The limit lies between the cube's side of 1 and the slab's long side of 2. The cube's
    // diagonal is about 1.73, so measuring by diagonal would keep it, and measuring by the
    // shortest side would drop the slab for its 0.2 thickness.
    map.cullSmallerThan = 1.5f;
    addCube({0, 0, 0});                                                // 1 m across
    addCube({2, 0, 0}).transform().setLocalScale({2.0f, 0.2f, 2.0f});  // a slab 2 m across
    runtime.step(1.0f / 60.0f);
    const auto& passes = renderer.lastDrawData().passes;
    ASSERT_EQ(passes.size(), 2u);
    // Sums instances over the batches, so the count stays the same however the cubes are grouped
    // into draws.
    auto drawn = [](const CameraPass& p) {
        std::size_t n = 0;
        for (const DrawBatch& b : p.opaque) n += b.instances.size();
        return n;
    };
    EXPECT_EQ(drawn(passes[0]), 2u) << "the main camera draws both";
    EXPECT_EQ(drawn(passes[1]), 1u) << "the map only the slab";
}

TEST_F(RendererTest, OpaqueBatchesDrawNearToFarAndTheSkyLast) {
    addCamera("Main", 0);
    auto sky = std::make_shared<Material>("sky");
    // The queue has to outweigh distance here: the sky cube's centre is 10 from the camera,
    // against 15 for the near cube and 50 for the far one.
    sky->renderQueue = Material::kQueueSky;
    addCube({0, 0, 0}, sky);  // around the camera: nearest of all, yet drawn after the scene
    auto far = std::make_shared<Material>("far");
    auto near = std::make_shared<Material>("near");
    far->flatShading = true;  // looks apart, so they do not share one draw
    // The far cube is added before the near one, so drawing in order of creation would fail.
    addCube({0, 0, 40}, far);
    addCube({0, 0, 5}, near);
    runtime.step(1.0f / 60.0f);
    const auto& opaque = renderer.lastDrawData().passes.at(0).opaque;
    ASSERT_EQ(opaque.size(), 3u);
    EXPECT_EQ(opaque[0].material, near.get());
    EXPECT_EQ(opaque[1].material, far.get());
    EXPECT_EQ(opaque[2].material, sky.get());
}

TEST_F(RendererTest, TransparentMeshesDrawFarToNear) {
    addCamera("Main", 0);
    auto glass = std::make_shared<Material>("glass");
    glass->transparent = true;
    auto smoke = std::make_shared<Material>("smoke");
    smoke->transparent = true;
    addCube({0, 0, 2}, glass);
    addCube({0, 0, 8}, glass);
    // By distance the order is glass at 18, smoke at 15, glass at 12. The smoke lies between the
    // two glass cubes, so joining those in one draw would break the far-to-near order, and three
    // draws are expected.
    addCube({0, 0, 5}, smoke);
    runtime.step(1.0f / 60.0f);
    const auto& t = renderer.lastDrawData().passes.at(0).transparent;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_GT(t[0].distance, t[1].distance);
    EXPECT_GT(t[1].distance, t[2].distance);
}

TEST_F(RendererTest, NeighbouringSeeThroughMeshesOfOneLookDrawAsOne) {
    addCamera("Main", 0);
    auto bubble = std::make_shared<Material>("bubble");
    bubble->transparent = true;
    auto glass = std::make_shared<Material>("glass");
    glass->transparent = true;
    for (float z : {3.0f, 4.0f, 5.0f}) addCube({0, 0, z}, bubble);
    // The two see-through materials are set up alike apart from their names, yet separate draws
    // are expected. Sorted far to near, the cubes run glass 8, bubble 5, 4, 3, glass 2, and a draw
    // covers a run of neighbours with the same material.
    addCube({0, 0, 8}, glass);  // farthest: its own draw, first
    addCube({0, 0, 2}, glass);  // nearest: between the bubbles and the eye, last
    runtime.step(1.0f / 60.0f);
    const auto& t = renderer.lastDrawData().passes.at(0).transparent;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].material, glass.get());
    EXPECT_EQ(t[1].material, bubble.get());
    ASSERT_EQ(t[1].instances.size(), 3u);
    // Far to near within the draw too.
    EXPECT_FLOAT_EQ(t[1].instances[0][3].z, 5.0f);
    // Index 3 picks the matrix's last column, which holds the translation, so this reads the
    // cube's z position in the scene.
    EXPECT_FLOAT_EQ(t[1].instances[2][3].z, 3.0f);
    EXPECT_EQ(t[2].material, glass.get());
}

TEST_F(RendererTest, LightAndFogReachThePass) {
    addCamera("Main", 0);
    SceneObject& sun = runtime.createObject("Sun");
    // Turning 90 degrees about x swings the forward axis from +z to -y, which is the direction
    // expected in the pass.
    sun.transform().setEulerAngles({90, 0, 0});  // pointing straight down
    sun.addComponent<Light>().intensity = 0.8f;
    runtime.step(1.0f / 60.0f);
    const CameraPass& pass = renderer.lastDrawData().passes.at(0);
    ASSERT_TRUE(pass.light.present);
    EXPECT_NEAR(pass.light.direction.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pass.light.intensity, 0.8f);
    EXPECT_EQ(pass.fog.mode, runtime.service<RenderSettings>().fog.mode);
}

TEST_F(RendererTest, ACameraUnderWaterDrawsInTheSeasFogAndColour) {
    const RenderSettings& settings = runtime.service<RenderSettings>();
    Camera& above = addCamera("Above", 0);
    Camera& below = addCamera("Below", 1);
    // Both cameras get the same background, so a difference in clear colour can come from the
    // underwater flag alone.
    above.backgroundColor = below.backgroundColor = {0.7f, 0.8f, 0.9f, 1.0f};
    below.underwater = true;
    runtime.step(1.0f / 60.0f);
    const CameraPass& dry = renderer.lastDrawData().passes.at(0);
    const CameraPass& wet = renderer.lastDrawData().passes.at(1);
    EXPECT_FALSE(dry.underwater);
    EXPECT_EQ(dry.fog.color, settings.fog.color);
    EXPECT_EQ(dry.clearColor, above.backgroundColor);
    EXPECT_EQ(dry.caustics, 0.0f);
    EXPECT_TRUE(wet.underwater);
    EXPECT_EQ(wet.fog.mode, settings.underwaterFog.mode);
    EXPECT_EQ(wet.fog.tint, settings.underwaterFog.tint);
    EXPECT_EQ(wet.clearColor, settings.underwaterFog.color) << "the distance is the sea";
    // Caustics reach the underwater pass at the strength set for the whole scene, while the dry
    // pass gets zero.
    EXPECT_EQ(wet.caustics, settings.caustics);
    EXPECT_FLOAT_EQ(wet.time, runtime.time().time());
}

// Under water the fog hides what lies far off: the camera leaves it out, a sky dome round it
// too, but above water it draws them.
TEST_F(RendererTest, UnderWaterWhatTheFogHidesIsNotDrawn) {
    RenderSettings& settings = runtime.service<RenderSettings>();
    settings.underwaterFog.mode = FogMode::Exponential;
    // Exponential fog leaves exp(-0.05 * 111), about 0.004, of an object's own colour at that
    // distance, roughly one step of an 8-bit channel.
    settings.underwaterFog.density = 0.05f;  // hides all past about 111 m
    Camera& above = addCamera("Above", 0);
    Camera& below = addCamera("Below", 1);
    below.underwater = true;
    // Both far planes are pushed well past the dome's walls, so that what the lower camera leaves
    // out is due to fog and not to clipping.
    above.farClipPlane = below.farClipPlane = 2000.0f;
    addCube({0, 0, 60});                                                     // 70 m from the eyes
    addCube({0, 0, 300});                                                    // 310 m
    // The cameras stand inside this cube, so the distance to its box is zero, yet its walls are
    // 440 or more away. Judging it by the nearest point of the box would keep it in the underwater
    // pass.
    addCube({0, 0, 0}).transform().setLocalScale({900.0f, 900.0f, 900.0f});  // a dome round them
    runtime.step(1.0f / 60.0f);
    auto drawn = [](const CameraPass& p) {
        std::size_t n = 0;
        for (const DrawBatch& b : p.opaque) n += b.instances.size();
        return n;
    };
    EXPECT_EQ(drawn(renderer.lastDrawData().passes.at(0)), 3u);
    EXPECT_EQ(drawn(renderer.lastDrawData().passes.at(1)), 1u) << "only the near cube";
}

TEST_F(RendererTest, BadMeshesAreLoggedOnceAndSkipped) {
    // The log is shared by the whole process, so entries from earlier tests have to go before
    // messages are counted.
    Log::clear();
    addCamera("Main", 0);
    auto broken = std::make_shared<Mesh>("broken");
    broken->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    broken->setTriangles({0, 1, 9});
    MeshRenderer& r = addCube({0, 0, 0});
    r.sharedMesh = broken;
    auto nanMesh = std::make_shared<Mesh>("nan");
    nanMesh->set({{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {0, 1, 0}}, {}, {},
                 {0, 1, 2});
    addCube({1, 0, 0}).sharedMesh = nanMesh;
    addCube({-1, 0, 0});
    // Three frames meet the same bad meshes, so a message written per frame would be counted three
    // times.
    for (int i = 0; i < 3; ++i) runtime.step(1.0f / 60.0f);
    EXPECT_EQ(Log::count("Mesh \"broken\" is not drawn"), 1u);
    EXPECT_EQ(Log::count("Mesh \"nan\" is not drawn"), 1u);
    // Of the three cubes added, the one that kept the shared cube mesh is drawn; a bad mesh does
    // not hold up the others.
    EXPECT_EQ(renderer.stats().instances, 1);
    // Once mended it is drawn again.
    broken->setTriangles({0, 1, 2});
    runtime.step(1.0f / 60.0f);
    // Changing the triangles makes the renderer judge the mesh afresh. The NaN mesh was not mended
    // and stays out, so the count goes from 1 to 2.
    EXPECT_EQ(renderer.stats().instances, 2);
}

TEST_F(RendererTest, OverlaysRunAfterTheCamerasInOrder) {
    addCamera("Main", 0);
    std::vector<int> seen;
    // Registered first but with the higher order, so it must run second.
    renderer.addOverlay(20, [&](FrameContext& ctx) {
        seen.push_back(20);
        EXPECT_EQ(ctx.width, 1280);
    });
    // Declared ahead of the call because the callback captures it by reference. It receives the
    // overlay's handle before the first step runs the callback, which then has a proper value to
    // remove.
    int once = 0;
    once = renderer.addOverlay(10, [&](FrameContext&) {
        seen.push_back(10);
        renderer.removeOverlay(once);  // an overlay may remove itself
    });
    runtime.step(1.0f / 60.0f);
    runtime.step(1.0f / 60.0f);
    // The first frame adds 10 and 20. Overlay 10 has removed itself by then, so the second frame
    // adds 20 alone; the removal must not make the first frame skip overlay 20.
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 20}));
}

TEST_F(RendererTest, OwnMeshAndMaterialLeaveTheSharedOnesAlone) {
    MeshRenderer& a = addCube({0, 0, 0});
    MeshRenderer& b = addCube({1, 0, 0});
    // The first call to material() replaces this renderer's sharedMaterial with a copy, so the
    // green goes to the copy and red keeps its default white.
    a.material().color = {0, 1, 0, 1};
    EXPECT_EQ(red->color, Vec4(1.0f));
    EXPECT_NE(a.sharedMaterial, b.sharedMaterial);
    EXPECT_EQ(&a.material(), a.sharedMaterial.get());  // made once
    Mesh* own = a.mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, cube.get());
    // Asking again returns the same copy, so pointers and edits made through an earlier call still
    // apply.
    EXPECT_EQ(a.mesh(), own);
    // A shared mesh assigned later is copied again on the next ask.
    a.sharedMesh = cube;
    EXPECT_NE(a.mesh(), cube.get());
}

// Renderers a scene file gives the same colour share one material; another colour is another
// material, and a renderer's own material is still its own.
TEST(SceneTouchedMaterials, RenderersTouchedAlikeShareOneMaterialAndOneDraw) {
    test::TempFolder folder("touched-materials");
    std::filesystem::create_directories(folder.path() / "scenes");
    // The stream is a temporary: it is closed at the end of the statement, so the file is complete
    // on disk before the library opens the folder.
    std::ofstream(folder.path() / "scenes" / "list.json")
        << R"({"scenes": [{"position": 0, "name": "fish"}]})";
    // Builds the JSON for one object at (x, 0, 5). The colour is pasted in as raw JSON, so it has
    // to be a complete array such as [0, 1, 0]; the missing fourth value comes out as 1 after
    // loading.
    auto fish = [](const char* name, float x, const char* colour) {
        return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" +
               std::to_string(x) +
               R"(, 0, 5]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": )" +
               colour + "}}]}";
    };
    std::ofstream(folder.path() / "scenes" / "fish.json")
        << R"({"objects": [{"name": "Eye", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]}, )"
        << fish("A", -2, "[0, 1, 0]") << ", " << fish("B", 0, "[0, 1, 0]") << ", "
        << fish("C", 2, "[0, 0, 1]") << "]}";
    Runtime runtime;
    runtime.service<Renderer>();  // before the camera wakes, so the camera finds it
    auto library = ContentLibrary::open(folder.path());
    ASSERT_TRUE(library->installSceneList(runtime).empty());
    ASSERT_TRUE(runtime.loadSceneNow(0)) << runtime.lastSceneError();
    // Looks the object up by name on each call instead of keeping a reference, which matters once
    // the scene is loaded again below and its objects are replaced.
    auto renderer = [&](const char* name) -> MeshRenderer& {
        return *runtime.find(name)->getComponent<MeshRenderer>();
    };
    // Compares pointers, so two materials that merely hold equal colours would not pass.
    EXPECT_EQ(renderer("A").sharedMaterial, renderer("B").sharedMaterial);
    EXPECT_NE(renderer("A").sharedMaterial, renderer("C").sharedMaterial);
    EXPECT_EQ(renderer("A").sharedMaterial->color, (Vec4{0, 1, 0, 1}));
    runtime.step(1.0f / 60.0f);
    // Colour is drawn per instance: the three as one.
    EXPECT_EQ(runtime.service<Renderer>().stats().drawCalls, 1);

    // Gives A a copy before the colour is written. Without that step B would turn red too, because
    // both hold the same material.
    renderer("A").material().color = {1, 0, 0, 1};  // a hit flash, say
    EXPECT_EQ(renderer("B").sharedMaterial->color, (Vec4{0, 1, 0, 1}));
    EXPECT_NE(renderer("A").sharedMaterial, renderer("B").sharedMaterial);
    runtime.step(1.0f / 60.0f);
    const auto& colours =
        runtime.service<Renderer>().lastDrawData().passes.at(0).opaque.at(0).colors;
    // The single batch now holds red for A, green for B and blue for C, so having a material of
    // its own does not cost A a separate draw when colour is all that differs.
    EXPECT_EQ(std::count(colours.begin(), colours.end(), Vec4{1, 0, 0, 1}), 1);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), Vec4{0, 1, 0, 1}), 1);

    // Renderers that come and go (a blow's sparks) find the same material each time, though
    // for a moment no renderer holds it: no material is made again and the draw keeps its key.
    const std::uint64_t green = renderer("B").sharedMaterial->id();
    ASSERT_TRUE(runtime.loadSceneNow(0)) << runtime.lastSceneError();
    // Ids are compared, not pointers, since a newly made material could land at the address of a
    // freed one and look the same.
    EXPECT_EQ(renderer("B").sharedMaterial->id(), green);
}

TEST(RenderResources, NamedMeshesTexturesSpritesAndMaterials) {
    EXPECT_TRUE(Resources::get<Mesh>("Sphere"));
    EXPECT_EQ(Resources::get<Mesh>("Cube"), Resources::get<Mesh>("Cube"));  // one, so it batches
    for (const char* name : {"sand", "water", "rock", "sky", "checker", "white", "on", "off"}) {
        auto t = Resources::get<Texture2D>(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->toString(), std::string(name) + " (Texture2D)");
    }
    auto on = Resources::get<Sprite>("on");
    ASSERT_TRUE(on);
    // The sprite must refer to the very texture that a lookup by name returns, not to a second one
    // with the same content.
    EXPECT_EQ(on->texture(), Resources::get<Texture2D>("on"));
    EXPECT_EQ(Resources::get<Material>("sand")->mainTexture, Resources::get<Texture2D>("sand"));
    // An unknown name gives an empty pointer, so a caller can tell it from a texture that was
    // found.
    EXPECT_FALSE(Resources::get<Texture2D>("no such texture"));
}

}  // namespace
}  // namespace dw
