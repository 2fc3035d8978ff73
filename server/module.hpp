#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Service;

// A part of the service: creates its tables and registers its operations when added to a Service.
class Module {
public:
    virtual ~Module() = default;
    virtual std::string_view Name() const = 0;
    // Called once, before the service accepts connections: migrate the schema through service.store(),
    // register operations on service.router(), upgrade paths through service.SetUpgradeHandler().
    virtual void Register(Service& service) = 0;
    // Called when the service stops, while the I/O threads still run: close long-lived connections.
    virtual void Stop() {}
    // Why the module cannot serve some of its calls now while the rest of the service goes on (named in /ready's
    // body, which still answers 200); nothing when it serves them all.
    virtual std::optional<std::string> Degraded() { return std::nullopt; }
};

}  // namespace server
