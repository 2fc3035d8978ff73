#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// What a loader gets: the path as asked (relative to the content folder) and the confined file to read.
struct LoadContext {
    std::string path;            // normalised, with the file's extension, '/' separated
    std::filesystem::path file;  // absolute, inside the content folder
};

// Assets by path over the content folder, cached per type and path. Paths are relative to the content folder,
// with or without the file extension ("templates/Slime" or "templates/Slime.json"); absolute paths and ".." are
// refused. A failed load is not cached: the next Load tries again. Assets stay loaded until UnloadAll.
//
// Other systems add loaders for their types at start-up:
//   Resources::RegisterLoader<Texture>({".png"}, [](const LoadContext& c) { return Texture::Load(c.file); });
class Resources {
public:
    template <typename T>
    using Loader = std::function<std::unique_ptr<T>(const LoadContext&)>;

    template <typename T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        AddLoader(std::type_index(typeid(T)), std::move(extensions),
                  [loader = std::move(loader)](const LoadContext& c) -> Erased {
                      std::unique_ptr<T> p = loader(c);
                      return Erased(p.release(), [](void* q) { delete static_cast<T*>(q); });
                  });
    }

    // Null (logged) when the path is refused, no file matches or the loader fails.
    template <typename T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadRaw(std::type_index(typeid(T)), path));
    }
    // Every asset of the type under the folder (subfolders included), in path order; failures are skipped.
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<void*> raw = LoadAllRaw(std::type_index(typeid(T)), folder);
        std::vector<T*> out;
        out.reserve(raw.size());
        for (void* p : raw) out.push_back(static_cast<T*>(p));
        return out;
    }
    template <typename T>
    static bool HasLoader() {
        return HasLoaderRaw(std::type_index(typeid(T)));
    }

    static const std::filesystem::path& contentRoot();
    static void SetContentRoot(std::filesystem::path root);
    // The file inside the content folder for a relative content path; empty when refused (absolute, "..",
    // empty, or leaving the folder through a link).
    static std::optional<std::filesystem::path> ResolvePath(std::string_view relative);

    // Strict content checking (tests and CI, from TAMER_STRICT_CONTENT=1): content problems fail the load
    // instead of being logged and skipped.
    static bool strict();
    static void SetStrict(bool value);

    static void UnloadAll();
    // Unloads everything and restores the default content folder; registered loaders stay.
    static void ResetForTests();

private:
    using Erased = std::unique_ptr<void, void (*)(void*)>;
    using ErasedLoader = std::function<Erased(const LoadContext&)>;
    static void AddLoader(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
    static void* LoadRaw(std::type_index type, std::string_view path);
    static std::vector<void*> LoadAllRaw(std::type_index type, std::string_view folder);
    static bool HasLoaderRaw(std::type_index type);
};

// A text file (".json", ".txt") as loaded.
struct TextAsset {
    std::string path;
    std::string text;
};

}  // namespace engine
