/*
 * Builds input events in memory and hands them over on Poll. New events collect in one list, a
 * second list holds those meant for the poll after, and scheduled steps wait for a poll number.
 * Poll first runs the due steps, which may add events or further steps, then delivers the
 * collected events, promotes the second list and advances the count that serves as the clock.
 */
#include "engine/input/scripted_input_device.hpp"

#include <algorithm>

namespace engine {

void ScriptedInputDevice::Add(InputEvent event) { pending_.push_back(std::move(event)); }

void ScriptedInputDevice::PressKey(KeyCode key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    Add(e);
}

void ScriptedInputDevice::ReleaseKey(KeyCode key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = key;
    Add(e);
}

// The release skips one Poll: it sits in the second list while the press goes out, then becomes
// pending for the following poll.
void ScriptedInputDevice::TapKey(KeyCode key) {
    PressKey(key);
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = key;
    nextFrame_.push_back(e);
}

void ScriptedInputDevice::MoveMouse(Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = position;
    Add(e);
}

void ScriptedInputDevice::PressMouse(int button, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseDown;
    e.button = button;
    e.position = position;
    Add(e);
}

void ScriptedInputDevice::ReleaseMouse(int button, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseUp;
    e.button = button;
    e.position = position;
    Add(e);
}

void ScriptedInputDevice::ScrollMouse(Vector2 delta) {
    InputEvent e;
    e.type = InputEvent::Type::MouseWheel;
    e.delta = delta;
    Add(e);
}

void ScriptedInputDevice::TouchDown(int fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::TouchDown;
    e.fingerId = fingerId;
    e.position = position;
    Add(e);
}

void ScriptedInputDevice::TouchMove(int fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::TouchMove;
    e.fingerId = fingerId;
    e.position = position;
    Add(e);
}

void ScriptedInputDevice::TouchUp(int fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::TouchUp;
    e.fingerId = fingerId;
    e.position = position;
    Add(e);
}

void ScriptedInputDevice::TypeText(std::string text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(text);
    Add(e);
}

void ScriptedInputDevice::Schedule(int framesAhead, std::function<void(ScriptedInputDevice&)> step) {
    // Stored as an absolute poll number: 2 ahead at count 5 is due at 7, and a negative value
    // counts as 0. Within a running step the count has not advanced yet, so 0 means the same Poll;
    // a step that keeps rescheduling itself with 0 would never let Poll return.
    steps_.push_back({polls_ + std::max(0, framesAhead), std::move(step)});
}

void ScriptedInputDevice::HoldKey(KeyCode key, int frames) {
    Schedule(0, [key](ScriptedInputDevice& d) { d.PressKey(key); });
    // At least one frame, so the release never shares a poll with the press. With count 5 and 3
    // frames, the press goes out in poll 5 and the release in poll 8.
    Schedule(std::max(1, frames), [key](ScriptedInputDevice& d) { d.ReleaseKey(key); });
}

void ScriptedInputDevice::Poll(std::vector<InputEvent>& out) {
    // Steps due now, in the order they were scheduled; a step may schedule more.
    for (size_t i = 0; i < steps_.size();) {
        if (steps_[i].dueAt <= polls_) {
            // Taken out of the list before it runs, because the step may call Schedule and so
            // reallocate or grow the vector.
            auto run = std::move(steps_[i].run);
            steps_.erase(steps_.begin() + static_cast<long>(i));
            run(*this);
            // Starts over, since the list has changed and the step may have added one that is due
            // now.
            i = 0;
        } else {
            ++i;
        }
    }
    // Comes after the steps, so what they press goes out in this same poll, behind events added
    // earlier.
    for (InputEvent& e : pending_) out.push_back(std::move(e));
    pending_ = std::move(nextFrame_);
    nextFrame_.clear();
    // Last, so that steps scheduled during this poll are still measured from it.
    ++polls_;
}

}  // namespace engine
