#pragma once

#include <string>

namespace tamer_test {

struct CommandOutcome {
    int exitCode = -1;   // -1 when the command did not end on its own
    std::string output;  // standard output and error together
};

// Runs a shell command line and collects what it printed.
CommandOutcome RunCommand(const std::string& commandLine);

}  // namespace tamer_test
