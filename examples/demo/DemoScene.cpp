/*
 * Builds an underwater scene from code and animates it with small components. buildDemoScene()
 * creates the objects in one go, sharing meshes and materials where objects look alike, and
 * addDemoScene() registers it to run on loading. After that the components do the work each frame:
 * DemoWaves reshapes the water mesh, DemoBob moves the buoy and crate, and DemoSwimmer steers the
 * fish. The swimmers read their speed factor from the one DemoButton, which a mouse click toggles.
 * floorHeight() ties the floor mesh to the things resting on it.
 */
#include "examples/demo/DemoScene.h"

#include <cmath>
#include <numbers>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGenerator.h"

namespace dw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rewrites the heights of a faceted sheet every frame and recomputes its normals.
struct DemoWaves : Component {
    // The undisturbed vertices. Each frame is computed from these and not from the previous frame,
    // so the waves never pile up.
    std::vector<Vec3> rest;
    std::vector<Vec3> work;
    void start() override {
        // Without a renderer or a mesh, rest stays empty and update() returns early.
        if (auto* r = getComponent<MeshRenderer>(); r && r->mesh()) rest = r->mesh()->vertices();
        work = rest;
    }
    void update() override {
        auto* r = getComponent<MeshRenderer>();
        if (!r || rest.empty()) return;
        float t = time().time();
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Vec3& p = rest[i];
            // Two sines of different speed, one along x and one along z, are added to the resting
            // height. Together they move a vertex by at most 0.45 + 0.2 = 0.65 up or down; x and z
            // stay put.
            work[i] = {p.x,
                       p.y + 0.45f * std::sin(t * 1.2f + p.x * 0.25f) +
                           0.2f * std::sin(t * 0.7f + p.z * 0.4f),
                       p.z};
        }
        r->mesh()->setVertices(work);
        r->mesh()->recalculateNormals(NormalMode::Flat);
    }
};

// Declared early because DemoSwimmer holds a reference to it. DemoSwimmer::update() reads
// schoolSpeed, so its body has to come after the full definition.
struct DemoButton;

// Swims in a circle about a centre, bobbing a little.
struct DemoSwimmer : Component {
    Vec3 centre{0.0f};
    float radius = 5.0f;
    float speed = 0.5f;  // radians per second
    float phase = 0.0f;
    Ref<DemoButton> button;
    void update() override;
};
struct DemoBob : Component {
    float height = 0.4f;
    float spin = 20.0f;  // degrees per second
    Vec3 base{0.0f};
    // The position at start becomes the middle of the bobbing, so the object must be placed before
    // this runs.
    void start() override { base = transform().position(); }
    void update() override {
        float t = time().time();
        // The height is set from base and the clock, so it cannot drift, while the spin adds up
        // frame by frame.
        transform().setPosition(base + Vec3{0.0f, height * std::sin(t * 1.5f), 0.0f});
        transform().rotate({0.0f, spin * time().deltaTime(), 0.0f});
    }
};

// A button in the corner of the view: a click on it speeds the school up or down again.
struct DemoButton : Component {
    float schoolSpeed = 1.0f;
    void update() override {
        Input* input = runtime().findService<Input>();
        Camera* camera = Camera::main(runtime());
        auto* r = getComponent<MeshRenderer>();
        if (!input || !camera || !r || !input->getMouseButtonDown(0)) return;
        Ray ray = camera->screenPointToRay(input->mousePosition());
        // A negative result means the ray misses. The test uses the renderer's bounds, not its
        // triangles.
        if (r->worldBounds().intersectRay(ray.origin, ray.direction) < 0.0f) return;
        // Toggles between 1 and 3, with the colour following: green at normal speed, orange when
        // fast.
        schoolSpeed = schoolSpeed > 1.0f ? 1.0f : 3.0f;
        r->material().color =
            schoolSpeed > 1.0f ? Vec4{0.95f, 0.55f, 0.15f, 1.0f} : Vec4{0.2f, 0.75f, 0.35f, 1.0f};
    }
};

void DemoSwimmer::update() {
    float scale = button ? button->schoolSpeed : 1.0f;
    // The phase is accumulated instead of being computed from the clock, so a change of speed does
    // not make a fish jump along its circle. For example, speed 0.45 at factor 3 over 0.02 s adds
    // 0.027 radians.
    phase += speed * scale * time().deltaTime();
    Vec3 p = centre + Vec3{std::cos(phase) * radius, 0.3f * std::sin(phase * 3.0f),
                           std::sin(phase) * radius};
    // This is the direction of travel for a growing phase: at phase 0 the fish is at +X of the
    // centre and faces +Z. A negative speed runs the circle backwards, so the heading is flipped
    // below. The bobbing is left out, which keeps the fish level.
    Vec3 heading{-std::sin(phase), 0.0f, std::cos(phase)};
    transform().setPositionAndRotation(p, lookRotation(speed >= 0.0f ? heading : -heading));
}

std::shared_ptr<Material> material(const char* name, const char* texture,
                                   Vec4 colour = Vec4{1.0f}) {
    // Each call makes a new material, so objects share one only when they are handed the same
    // pointer. A null texture name leaves mainTexture as constructed.
    auto m = std::make_shared<Material>(name);
    if (texture) m->mainTexture = Resources::get<Texture2D>(texture);
    m->color = colour;
    return m;
}

MeshRenderer& addRenderer(SceneObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.sharedMesh = std::move(mesh);
    r.sharedMaterial = std::move(m);
    return r;
}

float floorHeight(float x, float z) {
    // Used for the floor mesh as well as for placing rocks and the crate, so a change here moves
    // them together. At x = 0, z = 0 the result is -7; the last term raises the floor by 0.03 per
    // unit of z.
    return -7.0f + 1.2f * std::sin(x * 0.08f) * std::cos(z * 0.06f) +
           0.6f * std::sin(x * 0.21f + z * 0.17f) + z * 0.03f;
}

}  // namespace

void buildDemoScene(Runtime& runtime, const DemoSceneOptions& options) {
    BuildScope scope(runtime);
    RenderSettings& look = runtime.service<RenderSettings>();
    // Fog and camera background share this colour, so that distant things fade into what lies
    // behind them.
    const Vec4 horizon{0.72f, 0.85f, 0.92f, 1.0f};
    look.fog = {true, FogMode::Linear, horizon, 0.0f, 45.0f, 260.0f};
    look.ambientLight = {0.42f, 0.47f, 0.52f, 1.0f};

    SceneObject& cam = runtime.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.0f, 4.5f, -16.0f});
    cam.transform().setEulerAngles({14.0f, 0.0f, 0.0f});
    Camera& camera = cam.addComponent<Camera>();
    // The far plane has to lie beyond the sky dome, which is scaled by 800 below, or the dome
    // would be clipped.
    camera.farClipPlane = 900.0f;
    camera.backgroundColor = horizon;
    camera.clearFlags = CameraClearFlags::Skybox;

    SceneObject& sun = runtime.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, -35.0f, 0.0f});
    sun.addComponent<Light>();

    SceneObject& sky = runtime.createObject("Sky");
    sky.transform().setLocalScale(Vec3{800.0f});
    addRenderer(sky, Resources::get<Mesh>("Sphere"), Resources::get<Material>("sky"));

    // The sea floor: a gently rolling sheet of sand.
    SceneObject& floor = runtime.createObject("Sea Floor");
    auto floorMesh = Primitives::gridPlane({240.0f, 240.0f, 48, 48, false});
    // Works on a copy of the vertices and hands it back; the normals are recomputed afterwards
    // because they depend on the new heights.
    std::vector<Vec3> ground = floorMesh->vertices();
    for (Vec3& p : ground) p.y = floorHeight(p.x, p.z);
    floorMesh->setVertices(ground);
    floorMesh->recalculateNormals(NormalMode::Smooth);
    auto sand = material("Sand", "sand");
    sand->textureScale = {24.0f, 24.0f};
    addRenderer(floor, floorMesh, sand);

    auto rock = material("Rock", "rock");
    rock->flatShading = true;
    auto rockMesh = Primitives::sphere(0.5f, 9, 6);
    // Just x and z matter here; y is replaced with the floor height in the loop.
    const Vec3 rocks[] = {{-9, 0, 6},  {7, 0, 12},   {-3, 0, 22},
                          {14, 0, 28}, {-16, 0, 30}, {4, 0, 3}};
    // The count must match the number of entries in rocks. The index varies turn and size without
    // random numbers, so the scene is the same on every build: rock 4 is turned by 148 and 284
    // degrees and scaled to 3.5 by 1.6 by 2.2.
    for (int i = 0; i < 6; ++i) {
        SceneObject& r = runtime.createObject("Rock");
        Vec3 p = rocks[i];
        // A lift of 0.4 is less than the smallest half-extent, about 0.5 * 1.6 = 0.8, so the rocks
        // sit partly in the sand.
        p.y = floorHeight(p.x, p.z) + 0.4f;
        r.transform().setPosition(p);
        r.transform().setEulerAngles(
            {static_cast<float>(i) * 37.0f, static_cast<float>(i) * 71.0f, 0.0f});
        r.transform().setLocalScale(
            {2.5f + static_cast<float>(i % 3), 1.6f + static_cast<float>(i % 2), 2.2f});
        addRenderer(r, rockMesh, rock);
    }

    // The water: faceted, see-through, moving.
    SceneObject& water = runtime.createObject("Water Surface");
    water.setTag("Water");
    auto waterMat = material("Water", "water", {0.55f, 0.85f, 0.95f, 0.55f});
    waterMat->textureScale = {8.0f, 8.0f};
    waterMat->flatShading = true;
    waterMat->transparent = true;
    // With culling off the sheet can be seen from below as well as from above.
    waterMat->cull = CullMode::Off;
    // The water has a mesh of its own because DemoWaves rewrites it in place; any other user of
    // that mesh would ripple too.
    addRenderer(water, Primitives::gridPlane({240.0f, 240.0f, 40, 40, true}), waterMat);
    water.addComponent<DemoWaves>();

    // A buoy at the surface.
    auto red = material("Buoy Red", nullptr, {0.85f, 0.2f, 0.15f, 1.0f});
    auto white = material("Buoy White", nullptr, {0.95f, 0.95f, 0.92f, 1.0f});
    SceneObject& buoy = runtime.createObject("Buoy");
    buoy.transform().setPosition({6.0f, 0.3f, 8.0f});
    buoy.addComponent<DemoBob>();
    addRenderer(buoy, Resources::get<Mesh>("Cylinder"), red);
    // As a child of the buoy, the cone follows its bobbing and spin.
    SceneObject& top = runtime.createObject("Buoy Top", &buoy.transform());
    top.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    addRenderer(top, Resources::get<Mesh>("Cone"), white);

    // A crate sunk on the floor, turning slowly for the light.
    SceneObject& crate = runtime.createObject("Crate");
    crate.transform().setPosition({-4.0f, floorHeight(-4.0f, 10.0f) + 1.0f, 10.0f});
    crate.transform().setLocalScale(Vec3{1.6f});
    auto checker = material("Crate", "checker", {0.9f, 0.75f, 0.5f, 1.0f});
    addRenderer(crate, Resources::get<Mesh>("Cube"), checker)
        .object()
        .addComponent<DemoBob>()
        .height = 0.1f;

    // The button, in the lower right of the view.
    SceneObject& button = runtime.createObject("Button", &cam.transform());
    button.transform().setLocalPosition({2.1f, -1.05f, 4.0f});
    button.transform().setLocalScale({0.9f, 0.35f, 0.1f});
    // The same green that DemoButton sets for normal speed; keep the two alike, or the first pair
    // of clicks will not bring back the starting look.
    auto buttonMat = material("Button", nullptr, {0.2f, 0.75f, 0.35f, 1.0f});
    buttonMat->shading = Shading::Unlit;
    buttonMat->ignoreFog = true;
    addRenderer(button, Resources::get<Mesh>("Cube"), buttonMat);
    DemoButton& clicker = button.addComponent<DemoButton>();

    // The school: every fish shares one mesh and one material.
    auto fishMesh = Primitives::capsule(0.18f, 0.8f, 6, 2);
    {
        // Lie the capsule along +Z, the way a fish swims.
        const Quat toForward = eulerToQuat({90.0f, 0.0f, 0.0f});
        // Normals are turned along with the positions, or the lighting would still be that of an
        // upright capsule. A pure rotation keeps their length.
        std::vector<Vec3> p = fishMesh->vertices(), nrm = fishMesh->normals();
        for (Vec3& v : p) v = toForward * v;
        for (Vec3& v : nrm) v = toForward * v;
        fishMesh->setVertices(std::move(p));
        fishMesh->setNormals(std::move(nrm));
    }
    auto fishMat = material("Fish", nullptr, {0.95f, 0.7f, 0.25f, 1.0f});
    // A negative size counts as zero and gives an empty school.
    const int n = options.schoolSize > 0 ? options.schoolSize : 0;
    for (int i = 0; i < n; ++i) {
        SceneObject& fish = runtime.createObject("Fish");
        DemoSwimmer& s = fish.addComponent<DemoSwimmer>();
        // Rings of fish at several depths and radii, alternate rings swimming the other way.
        int ring = i % 10;
        // Fish 17 is in ring 7: depth -1.5 - 2 * 0.9 = -3.3, radius 3 + 7 * 1.3 = 12.1, and speed
        // -0.35 / 1.7, about -0.21, so it swims backwards round the circle. Outer rings turn more
        // slowly.
        s.centre = {0.0f, -1.5f - static_cast<float>(ring % 5) * 0.9f, 14.0f};
        s.radius = 3.0f + static_cast<float>(ring) * 1.3f;
        s.speed = (ring % 2 == 0 ? 0.45f : -0.35f) / (1.0f + static_cast<float>(ring) * 0.1f);
        // Stepping by the golden-ratio part of a turn spreads the fish without clumps. Neighbours
        // in a ring are 10 indices apart, which is 6.18 turns, or about 65 degrees.
        s.phase = static_cast<float>(i) * 2.0f * kPi * 0.618034f;
        s.button = clicker;
        addRenderer(fish, fishMesh, fishMat);
    }
}

void addDemoScene(Runtime& runtime, const DemoSceneOptions& options) {
    // The options are captured by value because the builder runs later, when the caller's object
    // may be gone.
    runtime.scenes().add("demo", [options](Runtime& r) { buildDemoScene(r, options); });
}

}  // namespace dw
