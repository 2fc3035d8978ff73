#pragma once

namespace engine {

// An engine system stepped with the scene it is added to (collision world, navigation, renderer, audio).
// Calls per frame: FixedStep after the components' FixedUpdate of each fixed step, Update after the components'
// Update (and routines), LateUpdate after the components' LateUpdate, Render after that, before end-of-frame
// destruction. Systems are called in the order they were added.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep(double dt) { (void)dt; }
    virtual void Update(double dt) { (void)dt; }
    virtual void LateUpdate(double dt) { (void)dt; }
    virtual void Render() {}
};

}  // namespace engine
