/*
 * Runs the install and uninstall scripts through the shell on temporary prefixes and compares the
 * file tree before and after. The first test installs twice, runs the installed program from
 * another folder, then uninstalls twice. The second writes manifests by hand to check that an
 * uninstall refuses paths leading out of the prefix and removes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/app/application.hpp"
#include "tests/engine/app/temp_folder.hpp"
#include "tests/support/shell_command.hpp"
#include "tests/support/test_source_dir.hpp"

namespace {

namespace fs = std::filesystem;

using Outcome = tamer_test::CommandOutcome;
using tamer_test::RunCommand;

// Single quotes keep a path with spaces one shell word; the path itself must hold no single quote.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path Script(const char* name) { return tamer_test::TestSourceDir().parent_path() / "scripts" / name; }

// The build folder the game under test was built in (its programs are in bin/).
fs::path BuildDir() { return fs::path(TAMER_APP_BINARY).parent_path().parent_path(); }

Outcome Install(const fs::path& prefix) {
    // The variable is set for this one command only, and --no-build makes the script take the
    // programs already built there.
    return RunCommand("TAMER_BUILD_DIR=" + Quoted(BuildDir()) + " " + Quoted(Script("install")) + " --no-build " +
                      Quoted(prefix));
}

Outcome Uninstall(const fs::path& prefix) { return RunCommand(Quoted(Script("uninstall")) + " " + Quoted(prefix)); }

// Every path under the folder, relative to it.
std::set<std::string> Tree(const fs::path& folder) {
    // Folders are listed as well as files, so an empty folder left behind shows up in a
    // comparison.
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        out.insert(entry.path().lexically_relative(folder));
    return out;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(InstallAndUninstall, TheInstalledGameRunsFromElsewhereAndTheUninstallTakesAwayWhatTheInstallPutThere) {
    engine::testing::TempFolder root;
    // The space in the name shows whether the scripts quote their paths.
    const fs::path prefix = root.path() / "a prefix";
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(elsewhere);
    // Already there before the install: it stays, as does its folder.
    Write(prefix / "share" / "applications" / "mine.desktop", "[Desktop Entry]\n");

    Outcome first = Install(prefix);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The second install finds its own files in place and must still succeed.
    Outcome again = Install(prefix);
    ASSERT_EQ(again.exitCode, 0) << "installing over an install: " << again.output;
    const std::set<std::string> installed = Tree(prefix);
    for (const char* path :
         {"bin/tamer", "bin/tamer-server", "share/tamer/content/tables", "share/tamer/install-manifest",
          "share/applications/tamer.desktop", "share/icons/hicolor/128x128/apps/tamer.png"})
        EXPECT_TRUE(installed.count(path)) << path;

    // Started from another folder, the program cannot lean on the current directory being its own.
    Outcome version = RunCommand("cd " + Quoted(elsewhere) + " && " + Quoted(prefix / "bin" / "tamer") + " --version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "tamer " + engine::Application::version() + "\n");
    Outcome sections = RunCommand("readelf -S " + Quoted(prefix / "bin" / "tamer"));
    ASSERT_EQ(sections.exitCode, 0) << sections.output;
    EXPECT_EQ(sections.output.find(".debug_info"), std::string::npos) << "installed without its debug symbols";

    Outcome removed = Uninstall(prefix);
    ASSERT_EQ(removed.exitCode, 0) << removed.output;
    // The whole tree is compared, so any leftover file or empty folder fails. share/ and
    // share/applications/ stay because mine.desktop is still in them, while bin/ goes.
    EXPECT_EQ(Tree(prefix), (std::set<std::string>{"share", "share/applications", "share/applications/mine.desktop"}));
    Outcome twice = Uninstall(prefix);
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.output.find("holds no install"), std::string::npos) << twice.output;
}

TEST(InstallAndUninstall, AManifestThatPointsOutOfThePrefixRemovesNothing) {
    engine::testing::TempFolder root;
    const fs::path prefix = root.path() / "prefix";
    Write(prefix / "bin" / "tamer", "program");
    Write(root.path() / "victim", "not the game's");
    // "bin/../../victim" begins inside the prefix but resolves to the victim beside it, so looking
    // at the start of a path is not enough.
    for (const char* outside : {"../victim", "/etc/passwd", "bin/../../victim", ""}) {
        SCOPED_TRACE(outside);
        // The good line comes first: an uninstall that removed files while still reading the
        // manifest would have deleted bin/tamer before it met the bad line.
        Write(prefix / "share" / "tamer" / "install-manifest", std::string("bin/tamer\n") + outside + "\nbin/\n");
        Outcome out = Uninstall(prefix);
        EXPECT_EQ(out.exitCode, 1) << out.output;
        EXPECT_NE(out.output.find("not inside the prefix"), std::string::npos) << out.output;
        EXPECT_TRUE(fs::exists(prefix / "bin" / "tamer"));
        EXPECT_TRUE(fs::exists(root.path() / "victim"));
    }
}

}  // namespace
