/*
 * Runs a command line through the shell and gathers everything it writes from a pipe.
 */
#include "tests/support/shell_command.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace tamer_test {

CommandOutcome RunCommand(const std::string& commandLine) {
    CommandOutcome out;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> chunk{};
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.output.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    // When a signal ends the shell itself, exitCode keeps its initial -1.
    if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    return out;
}

}  // namespace tamer_test
