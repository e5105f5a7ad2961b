/*
 * Sources write raw state at any moment between frames, and update() settles it into the snapshot
 * that the getters read, so a getter gives the same answer until the next update unless a hold
 * begins or ends. Keys live in bitsets, while axes and buttons live in named entries with one slot
 * or bit per source. Key bindings are turned into the keyboard's share of the named entries during
 * update, before those are settled.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

constexpr float kMouseSensitivity = 0.1f;  // pixels of motion per unit of "Mouse X"

constexpr std::size_t idx(InputSource s) {
    return static_cast<std::size_t>(s);
}

struct ButtonBinding {
    const char* button;
    KeyCode keys[3];
};

constexpr ButtonBinding kButtonBindings[] = {
    {"Jump", {KeyCode::Space, KeyCode::None, KeyCode::None}},
    {"Fire1", {KeyCode::LeftControl, KeyCode::J, KeyCode::Mouse0}},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::K, KeyCode::Mouse1}},
    {"Fire3", {KeyCode::L, KeyCode::Mouse2, KeyCode::None}},
};

constexpr std::string_view kStandardAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                              "Mouse ScrollWheel"};
constexpr std::string_view kStandardButtons[] = {"Horizontal", "Vertical", "Jump",   "Fire1",
                                                 "Fire2",      "Fire3",    "Mouse X"};

}  // namespace

Input::Input() = default;

std::span<const std::string_view> Input::standardAxes() noexcept {
    return kStandardAxes;
}

std::span<const std::string_view> Input::standardButtons() noexcept {
    return kStandardButtons;
}

Input::Input(Runtime& runtime) {
    // The handler captures this, so it must not outlive the object; its handle is kept as a
    // member.
    settleHandler_ = runtime.addPhaseHandler(phase::kInputSettle, [this] { update(); });
}

// Adds the name on first use. The reference points into a vector, so a later call that adds
// another name can invalidate it.
Input::Named& Input::named(std::string_view name) {
    for (Named& n : named_) {
        if (n.name == name) return n;
    }
    named_.push_back(Named{std::string(name)});
    return named_.back();
}

// Adds nothing, so reading a name no source has fed gives 0 or false and leaves the list as it
// was.
const Input::Named* Input::findNamed(std::string_view name) const {
    for (const Named& n : named_) {
        if (n.name == name) return &n;
    }
    return nullptr;
}

float Input::getAxis(std::string_view name) const {
    // A hold only masks the getters; update goes on settling. A button pressed during a hold and
    // kept down therefore reads as held afterwards, but its press is not reported late.
    if (held()) return 0.0f;
    const Named* n = findNamed(name);
    return n ? n->value : 0.0f;
}

bool Input::getButton(std::string_view name) const {
    if (held()) return false;
    const Named* n = findNamed(name);
    return n && n->held;
}

bool Input::getButtonDown(std::string_view name) const {
    if (held()) return false;
    const Named* n = findNamed(name);
    return n && n->down;
}

bool Input::getButtonUp(std::string_view name) const {
    if (held()) return false;
    const Named* n = findNamed(name);
    return n && n->up;
}

bool Input::getKey(KeyCode key) const {
    if (held()) return false;
    int k = static_cast<int>(key);
    return isValidKeyCode(k) && keysNow_[static_cast<std::size_t>(k)];
}

bool Input::getKeyDown(KeyCode key) const {
    if (held()) return false;
    int k = static_cast<int>(key);
    return isValidKeyCode(k) && downFrame_[static_cast<std::size_t>(k)];
}

bool Input::getKeyUp(KeyCode key) const {
    if (held()) return false;
    int k = static_cast<int>(key);
    return isValidKeyCode(k) && upFrame_[static_cast<std::size_t>(k)];
}

static KeyCode mouseKey(int button) {
    switch (button) {
        case 0:
            return KeyCode::Mouse0;
        case 1:
            return KeyCode::Mouse1;
        case 2:
            return KeyCode::Mouse2;
        default:
            return KeyCode::None;
    }
}

bool Input::getMouseButton(int button) const {
    return getKey(mouseKey(button));
}
bool Input::getMouseButtonDown(int button) const {
    return getKeyDown(mouseKey(button));
}
bool Input::getMouseButtonUp(int button) const {
    return getKeyUp(mouseKey(button));
}

// Looks at settled keys alone: a tap that ended before the update does not count, nor does a
// button held by touch or gamepad.
bool Input::anyKey() const {
    return !held() && keysNow_.any();
}

void Input::setKey(int code, bool down) {
    if (!isValidKeyCode(code)) {
        Log::warning("Input: key number {} refused (keys are 1 to {})", code, kMaxKeyCode - 1);
        return;
    }
    auto k = static_cast<std::size_t>(code);
    // Repeated reports of the same state stop here, so a key that is kept down is not marked as
    // tapped again.
    if (keys_[k] == down) return;
    keys_[k] = down;
    if (down)
        tapped_[k] = true;
    else
        lifted_[k] = true;
}

void Input::setKey(KeyCode key, bool down) {
    setKey(static_cast<int>(key), down);
}

void Input::setButton(std::string_view name, InputSource source, bool held) {
    if (name.empty()) return;
    Named& n = named(name);
    // One bit per source lets them overlap: touch (4) and gamepad (8) together make 12, and when
    // the gamepad lets go the remaining 4 keeps the button held.
    std::uint32_t bit = 1u << idx(source);
    bool before = n.heldBy != 0;
    n.heldBy = held ? (n.heldBy | bit) : (n.heldBy & ~bit);
    // Only the change from no holder to some holder is a press; a second source joining in is not.
    if (!before && n.heldBy != 0) n.tapped = true;
}

void Input::setAxis(std::string_view name, InputSource source, float value) {
    if (name.empty()) return;
    if (!std::isfinite(value)) value = 0.0f;
    if (source != InputSource::Mouse) value = std::clamp(value, -1.0f, 1.0f);
    named(name).axis[idx(source)] = value;
}

// Clears raw state only. The getters keep the settled frame until the next update, which then
// reports the releases.
void Input::releaseAll() {
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        // A key pressed since the last update never reached keysNow_, so its release can be
        // reported only through lifted_.
        if (keys_[k]) lifted_[k] = true;
    }
    keys_.reset();
    for (Named& n : named_) {
        n.heldBy = 0;
        n.axis.fill(0.0f);
    }
    mouseDelta_ = Vec2{0.0f};
    scroll_ = 0.0f;
}

void Input::applyKeyboardBindings() {
    // Counting taps here gives a key pressed and let go between two updates one frame of axis
    // movement.
    auto held = [&](KeyCode k) {
        return keys_[static_cast<std::size_t>(k)] || tapped_[static_cast<std::size_t>(k)];
    };
    // Opposite keys cancel: D and A together give 1 - 1 = 0.
    float h = (held(KeyCode::D) || held(KeyCode::RightArrow) ? 1.0f : 0.0f) -
              (held(KeyCode::A) || held(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    float v = (held(KeyCode::W) || held(KeyCode::UpArrow) ? 1.0f : 0.0f) -
              (held(KeyCode::S) || held(KeyCode::DownArrow) ? 1.0f : 0.0f);
    setAxis("Horizontal", InputSource::Keyboard, h);
    setAxis("Vertical", InputSource::Keyboard, v);
    for (const ButtonBinding& b : kButtonBindings) {
        bool any = false;
        for (KeyCode k : b.keys) {
            if (k != KeyCode::None && keys_[static_cast<std::size_t>(k)]) any = true;
        }
        bool tapped = false;
        for (KeyCode k : b.keys) {
            if (k != KeyCode::None && tapped_[static_cast<std::size_t>(k)]) tapped = true;
        }
        // The holder bit follows keys that are down now, while a tap is passed on separately,
        // since a key already up again leaves no bit to show it was pressed.
        Named& n = named(b.button);
        std::uint32_t bit = 1u << idx(InputSource::Keyboard);
        bool before = n.heldBy != 0;
        n.heldBy = any ? (n.heldBy | bit) : (n.heldBy & ~bit);
        if ((!before && n.heldBy != 0) || tapped) n.tapped = true;
    }
    // The keyboard's "Horizontal"/"Vertical" also count as buttons for double taps.
    setButton("Horizontal", InputSource::Keyboard, h != 0.0f);
    setButton("Vertical", InputSource::Keyboard, v != 0.0f);
}

void Input::update() {
    // Has to run before tapped_ is cleared below, and before the loop that settles the named
    // entries it writes.
    applyKeyboardBindings();
    // Motion of 20 pixels gives 2.0, as the mouse source is not clamped. The sums are zeroed
    // afterwards so that motion counts in one frame only.
    setAxis("Mouse X", InputSource::Mouse, mouseDelta_.x * kMouseSensitivity);
    setAxis("Mouse Y", InputSource::Mouse, -mouseDelta_.y * kMouseSensitivity);
    setAxis("Mouse ScrollWheel", InputSource::Mouse, scroll_ * kMouseSensitivity);
    mouseDelta_ = Vec2{0.0f};
    scroll_ = 0.0f;

    keysBefore_ = keysNow_;
    keysNow_ = keys_;
    // A key that went down and up between two frames still counts as pressed in this one.
    downFrame_ = (keysNow_ & ~keysBefore_) | tapped_;
    // A key tapped between updates is in both downFrame_ and upFrame_ for this frame. One released
    // and pressed again is down now, so it reports a new press but no release.
    upFrame_ = (~keysNow_ & keysBefore_) | (lifted_ & ~keysNow_);
    tapped_.reset();
    lifted_.reset();

    for (Named& n : named_) {
        bool before = n.held;
        n.held = n.heldBy != 0;
        // For a tap, held and before are both false, so down and up are true in the same frame
        // while held stays false. A tap while the button was already held gives no second press.
        n.down = (n.held && !before) || (n.tapped && !before);
        n.up = (!n.held && before) || (n.tapped && !n.held);
        n.tapped = false;
        float best = 0.0f;
        for (float a : n.axis) {
            // The strict comparison lets the earlier source in InputSource win a tie: keyboard -1
            // against gamepad 1 gives -1.
            if (std::abs(a) > std::abs(best)) best = a;
        }
        n.value = best;
    }
}

}  // namespace dw
