/*
 * Gives the content tests component types they can load from files and a text form by which loaded
 * objects can be compared. The registrations tie the keys used in content files to members, and
 * the loader fills those members through them. Afterwards dumpComponent finds the concrete type
 * behind a Component and prints its fields, with references shown as object paths or resource
 * names. A test that uses the named resources has to call addTestResources before it loads content
 * that names them.
 */
#include "TestComponents.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Resources.h"
#include "engine/core/SceneObject.h"

namespace dw::contenttest {
namespace {

std::string pathOf(const SceneObject* o) {
    return o ? o->path() : "none";
}
// Prints the path of the owning object, so a reference to a transform and one to its object look
// the same in a dump.
std::string pathOf(const Transform* t) {
    return t ? t->object().path() : "none";
}
std::string nameOf(const TemplateRef& t) {
    return t ? t->name() : "none";
}
// Serves resource types with a public name member; templates need the overload above, as their
// name is a method.
template <class R>
std::string nameOf(const std::shared_ptr<R>& r) {
    return r ? r->name : "none";
}
// Reads n floats in a row from v, so callers pass the address of a vector's first component and
// rely on the others lying directly behind it.
std::string vec(const float* v, int n) {
    std::ostringstream s;
    s.precision(4);
    s << std::fixed;
    // Values that would round to zero are set to zero, or a tiny negative one would print as
    // -0.0000: 1, 0, -0.00001 gives 1.0000,0.0000,0.0000.
    for (int i = 0; i < n; ++i) s << (i ? "," : "") << (std::abs(v[i]) < 5e-5f ? 0.0f : v[i]);
    return s.str();
}

}  // namespace

std::string Status::dump() const {
    std::ostringstream s;
    // The level is an unsigned char and would print as a character without the cast. The mode is a
    // scoped enumeration, which has no output of its own; Chase prints as 7.
    s << "Status name=" << characterName << " health=" << health << " mana=" << mana
      << " dead=" << dead << " level=" << int(level) << " mode=" << int(mode)
      << " dodge=" << dodge.speed << "/" << dodge.duration << "/" << pathOf(dodge.anchor.get())
      << " totalTime=";
    for (float t : totalTime) s << t << ";";
    s << " slots=" << slots[0] << "," << slots[1] << "," << slots[2]
      << " mainModel=" << pathOf(mainModel.get()) << " deathBody=";
    for (const auto& t : deathBody) s << nameOf(t) << ";";
    s << " icon=" << nameOf(icon) << " hurtVoice=" << nameOf(hurtVoice)
      << " glyph=" << nameOf(glyph);
    return s.str();
}

std::string Mover::dump() const {
    std::ostringstream s;
    Vec3 euler = quatToEuler(facing);
    s << "Mover direction=" << vec(&direction.x, 3) << " facing=" << vec(&euler.x, 3)
      << " colour=" << vec(&colour.x, 4) << " speed=" << speed << " target=" << pathOf(target.get())
      << " status=" << (status ? pathOf(&status->object()) : "none") << " waypoints=";
    for (const auto& w : waypoints) s << pathOf(w.get()) << ";";
    s << " flags=";
    // Written without separators: true, false, true gives 101.
    for (bool f : flags) s << f;
    return s.str();
}

std::string Spawner::dump() const {
    return "Spawner prefab=" + nameOf(prefab) + " point=" + pathOf(point.get()) +
           " count=" + std::to_string(count);
}

// Copies the health as well as the presence of the target, so a test can tell whether the other
// component's fields were already loaded when this hook ran. Without a target the health stays 0.
void AwakeProbe::awake() {
    sawStatus = static_cast<bool>(status);
    if (status) sawHealth = status->health;
}

// Each name is given twice: once as the key for the lookup and once inside the resource, where the
// dump reads it.
void addTestResources() {
    Resources::add("on", std::make_shared<Texture2D>(Texture2D{"on"}));
    Resources::add("off", std::make_shared<Texture2D>(Texture2D{"off"}));
    Resources::add("bite", std::make_shared<AudioClip>(AudioClip{"bite"}));
    Resources::add("A", std::make_shared<Glyph>(Glyph{"A"}));
}

std::string dumpComponent(const Component& c) {
    if (auto* s = dynamic_cast<const Status*>(&c)) return s->dump();
    if (auto* m = dynamic_cast<const Mover*>(&c)) return m->dump();
    if (auto* sp = dynamic_cast<const Spawner*>(&c)) return sp->dump();
    // Component is the second base of Counter, so the cast has to move the pointer back to the
    // start of the object. The tally is printed too, so that a write to the wrong address shows in
    // the dump.
    if (auto* k = dynamic_cast<const Counter*>(&c))
        return "Counter step=" + std::to_string(k->step) + " label=" + k->label +
               " tallied=" + std::to_string(k->tallied);
    return c.typeName();
}

// Glyphs are written {"kind": "letter", ...} in files.
const bool kGlyphKind = (Resources::addKind<Glyph>("letter"), true);

// Files use the names, and the values need not follow the order of the list: "Chase" gives 7, not
// 2.
DW_ENUM(Mode, {{"Idle", Mode::Idle}, {"Patrol", Mode::Patrol}, {"Chase", Mode::Chase}});

DW_RECORD(DodgeSetting) {
    r.field("speed", &DodgeSetting::speed)
        .field("duration", &DodgeSetting::duration)
        .field("anchor", &DodgeSetting::anchor);
}

// The strings are the keys of "fields" in content files. A member added here shows in comparisons
// only if Status::dump prints it as well.
DW_COMPONENT(Status) {
    c.field("characterName", &Status::characterName)
        .field("health", &Status::health)
        .field("mana", &Status::mana)
        .field("dead", &Status::dead)
        .field("level", &Status::level)
        .field("mode", &Status::mode)
        .field("dodge", &Status::dodge)
        .field("totalTime", &Status::totalTime)
        .field("slots", &Status::slots)
        .field("mainModel", &Status::mainModel)
        .field("deathBody", &Status::deathBody)
        .field("icon", &Status::icon)
        .field("hurtVoice", &Status::hurtVoice)
        .field("glyph", &Status::glyph);
}

DW_COMPONENT(Mover) {
    c.field("direction", &Mover::direction)
        .field("facing", &Mover::facing)
        .field("colour", &Mover::colour)
        .field("speed", &Mover::speed)
        .field("target", &Mover::target)
        .field("status", &Mover::status)
        .field("waypoints", &Mover::waypoints)
        .field("flags", &Mover::flags);
}

DW_COMPONENT(Spawner) {
    c.field("prefab", &Spawner::prefab)
        .field("point", &Spawner::point)
        .field("count", &Spawner::count);
}

DW_COMPONENT(Bumper) {
    c.collider().field("radius", &Bumper::radius);
}

// The tally is not registered, so content cannot set it and it should stay 0 through a load.
DW_COMPONENT(Counter) {
    c.field("step", &Counter::step).field("label", &Counter::label);
}

// Only the reference comes from content; the other two members are results written by awake.
DW_COMPONENT(AwakeProbe) {
    c.field("status", &AwakeProbe::status);
}

// For a string, get<int> throws the JSON library's type error, which leaves this reader and
// reaches the loader that called it.
DW_COMPONENT(Throwing) {
    c.custom("strict", [](Throwing& t, const Json& v, LoadContext&) { t.strict = v.get<int>(); });
}

}  // namespace dw::contenttest
