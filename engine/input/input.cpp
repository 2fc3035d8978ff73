/*
 * Turns the events that arrive between frames into one snapshot of keys, pointer, touches, text
 * and axes, which the query methods then read. BeginFrame drives it: it clears what lasts a single
 * frame, gathers events, passes them in order to Process, then rebuilds the touch list and moves
 * the axes. An event that would hide a press made in the same frame is carried over and comes
 * first in the next one. Everything lives in a single static State used without a lock, so calls
 * from several threads need their own ordering.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace engine {

namespace {

constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr int kMouseFinger = 0;

// An action counts as held while at least one of its keys is.
struct ActionBinding {
    std::string name;
    std::vector<KeyCode> keys;
};

struct AxisBinding {
    std::string name;
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    // Smoothed value behind GetAxis. It advances in BeginFrame, so reading it repeatedly within a
    // frame gives the same result.
    float value = 0.0f;
};

struct Finger {
    int id = 0;
    Vector2 position;
    Vector2 framePosition;  // where it was at the start of the frame
    bool began = false;
    // An ended finger stays in the list until the next BeginFrame erases it, so that its Ended
    // touch can be seen for a frame.
    bool ended = false;
};

struct State {
    std::bitset<kKeyCodeCount> held, down, up;
    Vector2 mouse;
    Vector2 scroll;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::string text;
    std::vector<InputEvent> queued;
    // Events put off by the last BeginFrame, in arrival order. They are older than anything queued
    // since.
    std::vector<InputEvent> carry;
    InputDevice* device = nullptr;
    std::vector<ActionBinding> actions;
    std::vector<AxisBinding> axes;
    Input::PointerOverUIHook overUI;
    float frameDelta = 0.0f;
};

// Built on first use, so bindings and hooks can be set before the first frame.
State& S() {
    static State state;
    return state;
}

// Slot 0 stands for no key: codes out of range land there, and Press, Release and the key queries
// all ignore it. The bitsets can therefore be indexed with the result unchecked.
size_t Index(KeyCode key) {
    auto i = static_cast<int32_t>(key);
    return i >= 0 && i < kKeyCodeCount ? static_cast<size_t>(i) : 0;
}

KeyCode MouseKey(int button) {
    return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button)
                                      : KeyCode::None;
}

// Drops custom bindings as well and sets the axes back to 0. The key arithmetic needs consecutive
// codes: i = 2 binds "skill_2" to the codes two past Alpha1 and Keypad1.
void DefaultBindings(State& s) {
    s.actions.clear();
    for (int i = 0; i < 6; ++i) {
        s.actions.push_back({"skill_" + std::to_string(i),
                             {static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha1) + i),
                              static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Keypad1) + i)}});
    }
    s.actions.push_back({"back", {KeyCode::Escape}});
    s.axes.clear();
    s.axes.push_back({"Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}, 0.0f});
    s.axes.push_back({"Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}, 0.0f});
}

const ActionBinding* FindAction(std::string_view name) {
    for (const ActionBinding& a : S().actions) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// The pointer goes into the axes vector, so it must not be kept across a BindAxis that may add an
// entry.
AxisBinding* FindAxis(std::string_view name) {
    for (AxisBinding& a : S().axes) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

bool AnyHeld(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) {
        if (S().held[Index(k)]) return true;
    }
    return false;
}

// Opposite keys cancel: with A and D both held this is 1 - 1 = 0.
float RawValue(const AxisBinding& axis) {
    return (AnyHeld(axis.positive) ? 1.0f : 0.0f) - (AnyHeld(axis.negative) ? 1.0f : 0.0f);
}

// Skips ended fingers, so an id lifted and put down again within a frame gets a second entry: the
// old one reports Ended, the new one Began.
Finger* FindFinger(int id) {
    for (Finger& f : S().fingers) {
        if (f.id == id && !f.ended) return &f;
    }
    return nullptr;
}

// Lives for one BeginFrame. Once a release is deferred, later events of that key or finger that
// depend on it are deferred too, so they keep their order.
struct FrameMarks {
    std::bitset<kKeyCodeCount> pressed;  // went down during this frame's events
    std::bitset<kKeyCodeCount> deferred;
    std::vector<int> fingersBegun;
    std::vector<int> fingersDeferred;
    bool Has(const std::vector<int>& list, int id) const {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

// A key already held is left alone, so repeated KeyDown events do not set the down flag again or
// mark the key as pressed in this frame.
void Press(State& s, FrameMarks& marks, KeyCode key) {
    size_t i = Index(key);
    if (i == 0 || s.held[i]) return;
    s.held[i] = true;
    s.down[i] = true;
    marks.pressed[i] = true;
}

// False when the release has to wait for the next frame.
bool Release(State& s, FrameMarks& marks, KeyCode key) {
    // The release waits if the key went down in this frame or an earlier release already waits.
    // For down, up, down in one frame, the first down applies and the rest is carried; the next
    // frame then shows both up and down, with the key held.
    size_t i = Index(key);
    if (i == 0) return true;
    if (marks.pressed[i] || marks.deferred[i]) {
        marks.deferred[i] = true;
        return false;
    }
    if (s.held[i]) {
        s.held[i] = false;
        s.up[i] = true;
    }
    return true;
}

// A second down for a finger still on the screen is ignored. The start position is also the frame
// position, so the first delta covers just the movement after contact.
void BeginFinger(State& s, FrameMarks& marks, int id, Vector2 position) {
    if (FindFinger(id)) return;
    Finger f;
    f.id = id;
    f.position = f.framePosition = position;
    f.began = true;
    s.fingers.push_back(f);
    marks.fingersBegun.push_back(id);
}

// Returns false when the finger began in this frame, and the caller then carries the event. An
// unknown id returns true, which drops the event.
bool EndFinger(FrameMarks& marks, int id, Vector2 position) {
    if (marks.Has(marks.fingersBegun, id) || marks.Has(marks.fingersDeferred, id)) {
        marks.fingersDeferred.push_back(id);
        return false;
    }
    if (Finger* f = FindFinger(id)) {
        f->position = position;
        f->ended = true;
    }
    return true;
}

void Process(State& s, FrameMarks& marks, const InputEvent& e, std::vector<InputEvent>& nextCarry) {
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            // A new press behind a waiting release must wait as well; applied now, it would find
            // the key still held and be lost.
            if (marks.deferred[Index(e.key)]) {
                nextCarry.push_back(e);
            } else {
                Press(s, marks, e.key);
            }
            break;
        case InputEvent::Type::KeyUp:
            if (!Release(s, marks, e.key)) nextCarry.push_back(e);
            break;
        case InputEvent::Type::MouseMove:
            s.mouse = e.position;
            if (Finger* f = FindFinger(kMouseFinger); f && !marks.Has(marks.fingersDeferred, kMouseFinger)) {
                f->position = e.position;
            }
            break;
        case InputEvent::Type::MouseDown: {
            KeyCode key = MouseKey(e.button);
            if (marks.deferred[Index(key)]) {
                nextCarry.push_back(e);
                break;
            }
            s.mouse = e.position;
            Press(s, marks, key);
            if (e.button == 0) BeginFinger(s, marks, kMouseFinger, e.position);
            break;
        }
        case InputEvent::Type::MouseUp: {
            // Checked before the position is taken, so a carried button release also brings its
            // mouse position a frame later.
            if (!Release(s, marks, MouseKey(e.button))) {
                nextCarry.push_back(e);
                break;
            }
            s.mouse = e.position;
            if (e.button == 0) EndFinger(marks, kMouseFinger, e.position);
            break;
        }
        case InputEvent::Type::MouseWheel:
            s.scroll += e.delta;
            break;
        case InputEvent::Type::TouchDown:
            if (marks.Has(marks.fingersDeferred, e.fingerId)) {
                nextCarry.push_back(e);
            } else {
                BeginFinger(s, marks, e.fingerId, e.position);
            }
            break;
        case InputEvent::Type::TouchMove:
            // A move behind a waiting lift may belong to the next contact with this id, so it
            // stays behind that lift.
            if (marks.Has(marks.fingersDeferred, e.fingerId)) {
                nextCarry.push_back(e);
            } else if (Finger* f = FindFinger(e.fingerId)) {
                f->position = e.position;
            }
            break;
        case InputEvent::Type::TouchUp:
            if (!EndFinger(marks, e.fingerId, e.position)) nextCarry.push_back(e);
            break;
        case InputEvent::Type::Text:
            s.text += e.text;
            break;
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) { return Index(key) != 0 && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Index(key) != 0 && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Index(key) != 0 && S().up[Index(key)]; }
// Mouse buttons share the key bitset, so they count here too.
bool Input::anyKey() { return S().held.any(); }
bool Input::anyKeyDown() { return S().down.any(); }

Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}

float Input::GetAxis(std::string_view axisName) {
    const AxisBinding* axis = FindAxis(axisName);
    return axis ? axis->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view axisName) {
    const AxisBinding* axis = FindAxis(axisName);
    return axis ? RawValue(*axis) : 0.0f;
}

// Keeps diagonals from being faster: (1, 1) has squared length 2 and becomes about (0.71, 0.71),
// while (1, 0) is returned as it is.
Vector2 Input::GetMove() {
    Vector2 v(GetAxisRaw("Horizontal"), GetAxisRaw("Vertical"));
    return v.sqrMagnitude() > 1.0f ? v.normalized() : v;
}

bool Input::GetAction(std::string_view action) {
    // Answered from the axes before the bindings are searched, so opposite keys that cancel out
    // read as not moving.
    if (action == "move") return GetMove() != Vector2::zero();
    const ActionBinding* a = FindAction(action);
    if (!a) return false;
    return AnyHeld(a->keys);
}

// Looks at each key by itself: pressing the second key of an action while the first is held
// reports down again.
bool Input::GetActionDown(std::string_view action) {
    const ActionBinding* a = FindAction(action);
    if (!a) return false;
    for (KeyCode k : a->keys) {
        if (GetKeyDown(k)) return true;
    }
    return false;
}

bool Input::GetActionUp(std::string_view action) {
    const ActionBinding* a = FindAction(action);
    if (!a) return false;
    for (KeyCode k : a->keys) {
        if (GetKeyUp(k)) return true;
    }
    return false;
}

// Replaces the whole key list of an existing action; nothing is merged.
void Input::BindAction(std::string action, std::vector<KeyCode> keys) {
    for (ActionBinding& a : S().actions) {
        if (a.name == action) {
            a.keys = std::move(keys);
            return;
        }
    }
    S().actions.push_back({std::move(action), std::move(keys)});
}

void Input::BindAxis(std::string axis, std::vector<KeyCode> negative, std::vector<KeyCode> positive) {
    // Rebinding keeps the smoothed value, so the axis glides on from where it was.
    if (AxisBinding* a = FindAxis(axis)) {
        a->negative = std::move(negative);
        a->positive = std::move(positive);
        return;
    }
    S().axes.push_back({std::move(axis), std::move(negative), std::move(positive), 0.0f});
}

void Input::ResetBindings() { DefaultBindings(S()); }

// The reference points at live state, whose text BeginFrame clears; copy it to keep it longer.
const std::string& Input::inputString() { return S().text; }

bool Input::IsPointerOverUI(int pointerId) {
    State& s = S();
    if (!s.overUI) return false;
    // The mouse position is the fallback, also for a finger id that has no touch in this frame. If
    // an id occurs twice, the later and newer touch wins.
    Vector2 position = s.mouse;
    if (pointerId >= 0) {
        for (const Touch& t : s.touches) {
            if (t.fingerId == pointerId) position = t.position;
        }
    }
    return s.overUI(pointerId, position);
}

void Input::SetPointerOverUIHook(PointerOverUIHook hook) { S().overUI = std::move(hook); }

void Input::SetDevice(InputDevice* device) { S().device = device; }

void Input::QueueEvent(InputEvent event) { S().queued.push_back(std::move(event)); }

void Input::BeginFrame(float unscaledDeltaTime) {
    State& s = S();
    // Defaults load only while there is neither an action nor an axis. A single binding made
    // earlier is enough to skip this; ResetBindings loads them regardless.
    if (s.actions.empty() && s.axes.empty()) DefaultBindings(s);
    s.frameDelta = unscaledDeltaTime;
    s.down.reset();
    s.up.reset();
    s.text.clear();
    s.scroll = Vector2::zero();
    // Ended fingers were reported in the previous frame and go now, before new events can reuse
    // their ids.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    for (Finger& f : s.fingers) {
        f.framePosition = f.position;
        f.began = false;
    }

    // Oldest first: carried events, then queued ones, then the device's. A carried release must
    // come before newer presses of the same key.
    std::vector<InputEvent> events = std::move(s.carry);
    s.carry.clear();
    for (InputEvent& e : s.queued) events.push_back(std::move(e));
    s.queued.clear();
    if (s.device) s.device->Poll(events);

    FrameMarks marks;
    // Kept apart from the events being walked, so a deferred event waits for the next frame and is
    // not met again in this one.
    std::vector<InputEvent> nextCarry;
    for (const InputEvent& e : events) Process(s, marks, e, nextCarry);
    s.carry = std::move(nextCarry);

    s.touches.clear();
    for (const Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Movement within this frame: from (10, 10) to (14, 10) gives (4, 0) and, for a finger
        // neither begun nor ended, the phase Moved.
        t.deltaPosition = f.position - f.framePosition;
        t.deltaTime = unscaledDeltaTime;
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = t.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(t);
    }

    for (AxisBinding& axis : s.axes) {
        float target = RawValue(axis);
        // A negative frame time counts as 0, so it cannot push an axis away from its target.
        float dt = std::max(0.0f, unscaledDeltaTime);
        // At 0.6 with the target now -1 and a frame of 0.1 s, the value snaps to 0 and then moves
        // 3 * 0.1 to -0.3.
        if (target != 0.0f && axis.value != 0.0f && (target > 0.0f) != (axis.value > 0.0f)) axis.value = 0.0f;
        if (target == 0.0f) {
            axis.value = Mathf::MoveTowards(axis.value, 0.0f, kAxisGravity * dt);
        } else {
            axis.value = Mathf::MoveTowards(axis.value, target, kAxisSensitivity * dt);
        }
    }
}

void Input::ReleaseAll() {
    State& s = S();
    // Runs before held is cleared, since it reads held to decide which keys get an up flag.
    for (size_t i = 0; i < s.held.size(); ++i) {
        if (s.held[i]) s.up[i] = true;
    }
    s.held.reset();
    for (Finger& f : s.fingers) f.ended = true;
    for (AxisBinding& axis : s.axes) axis.value = 0.0f;
    // Carried events belong to presses that have just been released here; kept, they could press a
    // key again in the next frame.
    s.carry.clear();
}

void Input::ResetForTests() {
    State& s = S();
    // Also drops the device, the UI hook and queued events, so a test has to set them again
    // afterwards.
    s = State{};
    DefaultBindings(s);
}

}  // namespace engine
