/*
 * Starts the built game binary as a separate process and checks its exit code and printed text for
 * help, version, bad options and content folders without content. RunGame builds the command line;
 * the one test walks a table of cases through it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/application.hpp"
#include "tests/support/shell_command.hpp"

namespace {

// Runs the game's binary with the given arguments (shell words) and collects what it printed.
tamer_test::CommandOutcome RunGame(const std::string& arguments) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's data.
    const std::string data =
        (std::filesystem::temp_directory_path() / ("tamer-command-line-test-" + std::to_string(::getpid()))).string();
    return tamer_test::RunCommand(std::string(TAMER_APP_BINARY) + " " + arguments + " --data-dir " + data);
}

TEST(CommandLine, HelpWrongOptionsAndAMissingContentFolderEachAnswerAsAProgramShould) {
    struct Case {
        const char* why;
        std::string arguments;
        int exitCode;
        std::string shows;
        // Empty means no such check: find with an empty string succeeds on any output, so the loop
        // has to skip it.
        std::string doesNotShow;
    };
    const Case cases[] = {
        {"help is asked for, not an error", "--help", 0, "usage:", "unknown option"},
        {"an option nobody knows is refused with the usage", "--no-such-option", 2, "usage:", ""},
        {"a value of the wrong kind is refused", "--frames many", 2, "bad value 'many' for --frames", ""},
        {"a window size that is none is refused", "--window-size big", 2, "bad value 'big' for --window-size", ""},
        {"the version is asked for", "--version", 0, "tamer " + engine::Application::version() + "\n", "usage:"},
        {"a content folder named on the command line that holds no content", "--headless --content-dir /nonexistent", 1,
         "not in '/nonexistent'", ""},
        {"a content folder named in the environment that holds no content", "--headless", 1,
         "not in '/nonexistent-env'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string arguments = c.arguments;
        // The case is picked by the word "environment" in its description, so rewording that text
        // changes what is tested. The child process inherits the variable, and it is unset after
        // the run so that later cases do not see it.
        if (std::string(c.why).find("environment") != std::string::npos) {
            ::setenv("TAMER_CONTENT_DIR", "/nonexistent-env", 1);
        }
        tamer_test::CommandOutcome out = RunGame(arguments);
        ::unsetenv("TAMER_CONTENT_DIR");
        EXPECT_EQ(out.exitCode, c.exitCode) << out.output;
        EXPECT_NE(out.output.find(c.shows), std::string::npos) << out.output;
        if (!c.doesNotShow.empty()) {
            EXPECT_EQ(out.output.find(c.doesNotShow), std::string::npos) << out.output;
        }
    }
}

}  // namespace
