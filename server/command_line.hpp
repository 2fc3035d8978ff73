#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "server/settings.hpp"

namespace server {

// What `tamer-server` was asked to do.
enum class ServerTask { Serve, HashPassword, NewIdentityKey };

// Reads the command line (and the settings file it names, and the environment) into `settings`. Answers the exit
// status when the program ends here: 0 after the help or the version was written to `out`, 2 after a problem was
// written to `err` naming the option or setting at fault (one nobody knows, a value missing or of the wrong kind).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, ServiceSettings& settings, ServerTask& task,
                                    std::ostream& out, std::ostream& err);

// "tamer-server 0.1.0"
std::string ServerVersion();

}  // namespace server
