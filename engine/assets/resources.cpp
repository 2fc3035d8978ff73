/*
 * Loads assets by type and content path and keeps them in one process-wide cache that owns them. A
 * request is normalised, widened to the loader's extensions, looked up in the cache, then checked
 * against the content root and handed to the type's loader. Folder loads gather paths and send
 * each through the same route. Callers get bare pointers, which last until the cache is cleared.
 */
#include "engine/assets/resources.hpp"
#include "engine/assets/content_root.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/game_object_template.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct LoaderEntry {
    // Order matters: when a path has no listed extension, they are tried from first to last.
    std::vector<std::string> extensions;
    std::function<std::unique_ptr<void, void (*)(void*)>(const LoadContext&)> load;
};

struct ResourceState {
    // A copy taken when the state is first used. Choosing another folder through
    // engine::SetContentRoot afterwards doesn't reach it; Resources::SetContentRoot does.
    fs::path root = ContentRoot();
    std::map<std::type_index, LoaderEntry> loaders;
    // The key pairs the type with the path including its extension, so one .json file can be
    // cached both as a TextAsset and as a GameObjectTemplate.
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<void, void (*)(void*)>> cache;
    std::vector<std::pair<std::type_index, std::string>> loading;  // loads in progress, to refuse cycles
    bool strict = false;
    bool builtinsAdded = false;
};

ResourceState& State() {
    // Allocated once and not deleted, so the cache stays usable while other static objects are
    // being destroyed at exit.
    static auto* state = [] {
        auto* s = new ResourceState;
        const char* env = std::getenv("TAMER_STRICT_CONTENT");
        s->strict = env && std::string_view(env) == "1";
        return s;
    }();
    return *state;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void AddBuiltins() {
    ResourceState& s = State();
    if (s.builtinsAdded) return;
    s.builtinsAdded = true;
    // Loaders registered by others for these types are kept.
    if (!s.loaders.count(std::type_index(typeid(TextAsset))))
        Resources::RegisterLoader<TextAsset>({".txt", ".json", ".tmj", ".csv"}, [](const LoadContext& c) {
            auto text = ReadFile(c.file);
            if (!text) return std::unique_ptr<TextAsset>();
            return std::make_unique<TextAsset>(TextAsset{c.path, std::move(*text)});
        });
    if (!s.loaders.count(std::type_index(typeid(GameObjectTemplate))))
        Resources::RegisterLoader<GameObjectTemplate>({".json"}, [](const LoadContext& c) {
            auto text = ReadFile(c.file);
            if (!text) return std::unique_ptr<GameObjectTemplate>();
            std::vector<std::string> errors;
            auto t = GameObjectTemplate::FromText(*text, c.path, errors, Resources::strict());
            // Logged whether or not a template came back: in non-strict mode the errors describe
            // the parts that were skipped.
            for (const std::string& e : errors) Log::Error("{}", e);
            return t;
        });
}

// Normalises a content path: '/' separated, no empty or "." parts. Empty when it must be refused.
std::optional<std::string> Normalise(std::string_view p) {
    // "maps//./town.tmj" becomes "maps/town.tmj", so different spellings share one cache entry.
    // Any ".." is refused, even in "a/../b", and so are backslashes and a drive prefix such as
    // "C:".
    if (p.empty() || p.front() == '/' || p.front() == '\\') return std::nullopt;
    if (p.find('\0') != std::string_view::npos || p.find('\\') != std::string_view::npos) return std::nullopt;
    if (p.size() >= 2 && p[1] == ':') return std::nullopt;
    std::string out;
    while (!p.empty()) {
        size_t slash = p.find('/');
        std::string_view part = p.substr(0, slash);
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Resolves symbolic links on both sides and compares part by part. A plain text prefix test would
// take "/data/content2" to lie inside "/data/content".
bool Inside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path canonRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path canonFile = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto r = canonRoot.begin(), f = canonFile.begin();
    for (; r != canonRoot.end(); ++r, ++f)
        if (f == canonFile.end() || *r != *f) return false;
    return true;
}

}  // namespace

const fs::path& Resources::contentRoot() { return State().root; }

void Resources::SetContentRoot(fs::path root) {
    // Cached assets came from the old root and would otherwise keep answering for the same paths
    // under the new one.
    UnloadAll();
    State().root = std::move(root);
}

std::optional<fs::path> Resources::ResolvePath(std::string_view relative) {
    auto norm = Normalise(relative);
    if (!norm) return std::nullopt;
    fs::path file = State().root / *norm;
    if (!Inside(file, State().root)) return std::nullopt;
    return file;
}

bool Resources::strict() { return State().strict; }
void Resources::SetStrict(bool value) { State().strict = value; }

void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
    // Replaces an earlier loader for the type; assets it already put in the cache stay there.
    State().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

bool Resources::HasLoaderRaw(std::type_index type) {
    AddBuiltins();
    return State().loaders.count(type) > 0;
}

void* Resources::LoadRaw(std::type_index type, std::string_view path) {
    AddBuiltins();
    ResourceState& s = State();
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Error("No loader is registered for the asset type of '{}'.", path);
        return nullptr;
    }
    auto norm = Normalise(path);
    if (!norm) {
        Log::Error("Asset path '{}' is refused: it must be relative and stay inside the content folder.", path);
        return nullptr;
    }
    // The path names a file with one of the loader's extensions, or leaves it out.
    std::vector<std::string> candidates;
    std::string ext = fs::path(*norm).extension().string();
    const auto& exts = loader->second.extensions;
    // An ending counts as an extension only if the loader lists it. With ".tmj" listed,
    // "maps/town.v2" is therefore looked for as "maps/town.v2.tmj".
    if (!ext.empty() && std::find(exts.begin(), exts.end(), ext) != exts.end()) {
        candidates.push_back(*norm);
    } else {
        for (const std::string& e : exts) candidates.push_back(*norm + e);
    }
    // All candidates are tried in the cache before the disk is touched, so a repeated request
    // costs no file access.
    for (const std::string& candidate : candidates) {
        auto key = std::make_pair(type, candidate);
        if (auto hit = s.cache.find(key); hit != s.cache.end()) return hit->second.get();
    }
    for (const std::string& candidate : candidates) {
        auto file = ResolvePath(candidate);
        if (!file) {
            Log::Error("Asset path '{}' is refused: it leaves the content folder.", candidate);
            return nullptr;
        }
        std::error_code ec;
        if (!fs::is_regular_file(*file, ec)) continue;
        auto key = std::make_pair(type, candidate);
        // A loader may load further assets, which brings control back here. Finding the same key
        // still in progress means a cycle, which would otherwise recurse without end.
        if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
            Log::Error("Asset '{}' refers to itself while loading.", candidate);
            return nullptr;
        }
        s.loading.push_back(key);
        LoadContext ctx{candidate, *file};
        auto asset = loader->second.load(ctx);
        s.loading.pop_back();
        // Failures aren't cached, so the next request tries the file again.
        if (!asset) {
            Log::Error("Asset '{}' could not be loaded.", candidate);
            return nullptr;
        }
        void* raw = asset.get();
        s.cache.emplace(key, std::move(asset));
        return raw;
    }
    Log::Error("Asset '{}' was not found in the content folder.", *norm);
    return nullptr;
}

std::vector<void*> Resources::LoadAllRaw(std::type_index type, std::string_view folder) {
    AddBuiltins();
    std::vector<void*> out;
    ResourceState& s = State();
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Error("No loader is registered for the asset type of '{}'.", folder);
        return out;
    }
    auto norm = Normalise(folder);
    if (!norm) {
        Log::Error("Asset folder '{}' is refused: it must be relative and stay inside the content folder.", folder);
        return out;
    }
    auto dir = ResolvePath(*norm);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) {
        Log::Warning("Asset folder '{}' was not found in the content folder.", *norm);
        return out;
    }
    std::vector<std::string> paths;
    const auto& exts = loader->second.extensions;
    for (auto it = fs::recursive_directory_iterator(*dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
        // Rebuilt relative to the content root: in folder "maps", the file north/town.tmj becomes
        // "maps/north/town.tmj", the same key a direct load would use.
        paths.push_back(*norm + "/" + fs::relative(it->path(), *dir, ec).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the result the same from run to run.
    std::sort(paths.begin(), paths.end());
    // An asset that fails is logged by LoadRaw and left out, so the result can be shorter than the
    // list of files.
    for (const std::string& p : paths)
        if (void* a = LoadRaw(type, p)) out.push_back(a);
    return out;
}

// Destroys the assets, so pointers handed out earlier must not be used after this.
void Resources::UnloadAll() { State().cache.clear(); }

// Registered loaders are kept; the cache, root and strict flag return to their start-up values,
// with the environment read again.
void Resources::ResetForTests() {
    ResourceState& s = State();
    s.cache.clear();
    s.root = ContentRoot();
    const char* env = std::getenv("TAMER_STRICT_CONTENT");
    s.strict = env && std::string_view(env) == "1";
}

}  // namespace engine
