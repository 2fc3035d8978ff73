/*
 * Exercises events that hold two kinds of listener: authored ones, bound to a target and a method
 * name, and code ones, given as callables. Panel writes down the calls it gets, so comparing its
 * whole list checks their order as well. Names are looked up in the static MethodRegistry, which
 * Register fills before the bindings are made.
 */
#include "engine/core/events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {
struct Panel : Component {
    std::vector<std::string> calls;
    void Close() { calls.push_back("Close"); }
    void SetVolume(float v) { calls.push_back("Volume " + std::to_string(static_cast<int>(v * 100))); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Show(bool b) { calls.push_back(b ? "Show" : "Hide"); }
};
// Called by several tests in one process, so registering the same names again must still give one
// call per binding.
void Register() {
    MethodRegistry::Register<Panel>("Close", &Panel::Close);
    MethodRegistry::Register<Panel>("SetVolume", &Panel::SetVolume);
    MethodRegistry::Register<Panel>("Say", &Panel::Say);
    MethodRegistry::Register<Panel>("Show", &Panel::Show);
}
}  // namespace

TEST(EventsCore, RemoveAllListenersKeepsAuthoredBindings) {
    Register();
    HeadlessWorld world;
    auto* panel = world.Create("Panel")->AddComponent<Panel>();
    AuthoredEvent click;
    click.AddPersistentListener(panel, "Close");
    int code = 0;
    click.AddListener([&] { ++code; });
    click.Invoke();
    click.RemoveAllListeners();
    click.Invoke();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Close", "Close"}));
    EXPECT_EQ(code, 1);
}

TEST(EventsCore, ConstantAndDynamicArguments) {
    Register();
    HeadlessWorld world;
    auto* panel = world.Create("Panel")->AddComponent<Panel>();
    AuthoredEvent1<float> changed;
    // Passes on the event's own value, 0.25; the two bindings below ignore it and pass their fixed
    // argument. The target is the object, yet the call reaches the Panel on it.
    changed.AddDynamicPersistentListener(panel->gameObject(), "SetVolume");
    changed.AddPersistentListener(panel, "Say", MethodArgument::String("hi"));
    changed.AddPersistentListener(panel, "Show", MethodArgument::Bool(false));
    float seen = 0;
    changed.AddListener([&](float v) { seen = v; });
    changed.Invoke(0.25f);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Volume 25", "Say hi", "Hide"}));
    EXPECT_EQ(seen, 0.25f);
}

TEST(EventsCore, DestroyedTargetIsSkippedAndWrongArgumentRefused) {
    Register();
    HeadlessWorld world;
    auto* panel = world.Create("Panel")->AddComponent<Panel>();
    auto* gone = world.Create("Gone")->AddComponent<Panel>();
    AuthoredEvent click;
    click.AddPersistentListener(gone, "Close");
    // SetVolume takes a float. The refusal is expected in the log at Invoke, since the capture
    // starts after this binding is made.
    click.AddPersistentListener(panel, "SetVolume", MethodArgument::String("loud"));
    Object::DestroyImmediate(gone->gameObject());
    LogCapture capture;
    click.Invoke();
    EXPECT_TRUE(panel->calls.empty());
    EXPECT_TRUE(capture.Contains("SetVolume"));
}

TEST(EventsCore, ListenerRemovedByIdAndDuringInvoke) {
    AuthoredEvent e;
    int a = 0, b = 0;
    // Captured by reference, because the id is known only once AddListener has returned.
    ListenerId ida = 0;
    ida = e.AddListener([&] {
        ++a;
        e.RemoveListener(ida);
    });
    e.AddListener([&] { ++b; });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(a, 1);
    // A listener that removes itself in mid-call must not make the event skip the next one: b
    // counts both invokes.
    EXPECT_EQ(b, 2);
}
