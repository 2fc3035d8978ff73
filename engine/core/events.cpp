#include "engine/core/events.hpp"

#include "engine/log/log.hpp"

namespace engine {

void AuthoredEventBase::InvokePersistent(const MethodArgument* dynamicValue) const {
    if (persistent_.empty()) return;
    // A binding may change the event's own list (a screen rebuilding itself): call a copy.
    std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) {
        Object* target = call.target.get();
        if (!target) continue;  // a destroyed target counts as absent
        if (call.passEventArgument && dynamicValue)
            MethodRegistry::Call(target, call.method, *dynamicValue);
        else
            MethodRegistry::Call(target, call.method, call.argument);
    }
}

}  // namespace engine
