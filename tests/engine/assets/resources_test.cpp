/*
 * Checks how Resources finds, loads, caches and refuses assets, using a small text type whose
 * loader counts its calls and can be told to fail once. The fixture makes a fresh content folder
 * for each test, points the process-wide Resources at it and registers the loader. The tests then
 * write files there and ask for them by path. Teardown resets Resources before the folder is
 * deleted.
 */
#include "engine/assets/resources.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Blob {
    std::string text;
};

class ResourcesAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tamer-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        // The content root sits one level below base, so a test can put a file outside the root
        // that teardown still removes.
        content = base / "content";
        fs::create_directories(content / "blobs" / "deep");
        Resources::SetContentRoot(content);
        loads = 0;
        failNext = false;
        // The lambda keeps this fixture's address, so it may run only while the fixture lives.
        Resources::RegisterLoader<Blob>({".blob"}, [this](const LoadContext& c) {
            ++loads;
            // The flag clears itself, so one load fails and the next one reads the file.
            if (failNext) {
                failNext = false;
                return std::unique_ptr<Blob>();
            }
            std::ifstream in(c.file);
            std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return std::make_unique<Blob>(Blob{s});
        });
    }
    void TearDown() override {
        Resources::ResetForTests();
        fs::remove_all(base);
    }
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    fs::path base, content;
    int loads = 0;
    bool failNext = false;
};

}  // namespace

TEST_F(ResourcesAssets, PathsAreConfinedToTheContentFolder) {
    Write(base / "secret.blob", "secret");
    Write(content / "blobs" / "ok.blob", "ok");
    // "escape/secret" has no ".." and names a real file, so it can be refused only by looking at
    // where the link leads.
    fs::create_directory_symlink(base, content / "escape");
    // The table below keeps a pointer into this string, so it must outlive the loop.
    const std::string absolute = (base / "secret.blob").string();
    struct Case {
        const char* path;
        bool allowed;
    };
    const Case cases[] = {
        {"blobs/ok", true},
        {"./blobs/ok.blob", true},
        {"blobs//ok", true},
        {"../secret", false},
        {"blobs/../../secret", false},
        {"blobs/../blobs/ok", false},  // any ".." is refused, even one that stays inside
        {absolute.c_str(), false},
        {"/etc/passwd", false},
        {"blobs\\ok", false},
        {"", false},
        {".", false},
        {"escape/secret", false},  // a link leading out
    };
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Blob* b = Resources::Load<Blob>(c.path);
        EXPECT_EQ(b != nullptr, c.allowed);
        if (b) {
            EXPECT_EQ(b->text, "ok");
        }
        EXPECT_EQ(Resources::ResolvePath(c.path).has_value(), c.allowed);
    }
}

TEST_F(ResourcesAssets, FailedLoadIsNotCachedAndIsRetried) {
    LogCapture capture;
    EXPECT_EQ(Resources::Load<Blob>("blobs/later"), nullptr);
    Write(content / "blobs" / "later.blob", "here now");
    Blob* b = Resources::Load<Blob>("blobs/later");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, "here now");

    // Here the file exists and the loader itself returns null, unlike the missing file above;
    // neither failure may be remembered.
    Write(content / "blobs" / "flaky.blob", "second try");
    failNext = true;
    EXPECT_EQ(Resources::Load<Blob>("blobs/flaky"), nullptr);
    Blob* flaky = Resources::Load<Blob>("blobs/flaky");
    ASSERT_NE(flaky, nullptr);
    EXPECT_EQ(flaky->text, "second try");
    // A success is cached: no third load.
    int before = loads;
    EXPECT_EQ(Resources::Load<Blob>("blobs/flaky"), flaky);
    EXPECT_EQ(loads, before);
}

TEST_F(ResourcesAssets, LoadAllTakesSubfoldersInPathOrderAndSkipsOtherTypes) {
    // "b" is written before "a", so the expected order cannot come from the order of creation.
    Write(content / "blobs" / "b.blob", "b");
    Write(content / "blobs" / "a.blob", "a");
    Write(content / "blobs" / "deep" / "c.blob", "c");
    Write(content / "blobs" / "note.txt", "not a blob");
    auto all = Resources::LoadAll<Blob>("blobs");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->text, "a");
    EXPECT_EQ(all[1]->text, "b");
    EXPECT_EQ(all[2]->text, "c");
    LogCapture capture;
    EXPECT_TRUE(Resources::LoadAll<Blob>("../").empty());
    // The same folder asked for as TextAsset yields just the note, whose path is relative to the
    // content root and keeps its extension.
    auto texts = Resources::LoadAll<TextAsset>("blobs");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->path, "blobs/note.txt");
}

TEST_F(ResourcesAssets, UnregisteredTypeIsReported) {
    struct Unknown {};
    LogCapture capture;
    EXPECT_EQ(Resources::Load<Unknown>("blobs/a"), nullptr);
    EXPECT_TRUE(capture.Contains("No loader"));
}
