#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

// An input device driven by code: tests and tools press keys, move the mouse and touch the screen, now or a number
// of frames ahead. Each Poll (one per frame start) hands over what is due.
class ScriptedInputDevice final : public InputDevice {
public:
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Down now, up at the next frame.
    void TapKey(KeyCode key);
    void MoveMouse(Vector2 position);
    void PressMouse(int button, Vector2 position);
    void ReleaseMouse(int button, Vector2 position);
    void ScrollMouse(Vector2 delta);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TypeText(std::string text);

    // Runs the step at the start of the frame `framesAhead` polls from now (0: the next poll).
    void Schedule(int framesAhead, std::function<void(ScriptedInputDevice&)> step);
    // Holds a key from the next frame for `frames` frames.
    void HoldKey(KeyCode key, int frames);

    void Poll(std::vector<InputEvent>& out) override;
    int polls() const { return polls_; }

private:
    void Add(InputEvent event);
    struct Step {
        int dueAt;
        std::function<void(ScriptedInputDevice&)> run;
    };
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> nextFrame_;
    std::vector<Step> steps_;
    int polls_ = 0;
};

}  // namespace engine
