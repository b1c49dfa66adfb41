/*
 * Finds asset files by type and relative path, reads them within size limits and keeps their
 * contents in memory. The typed loaders go through LoadText, which asks Locate for the file;
 * Locate checks the path, then looks under the main root and after it under the generated one.
 * JSON and binary formats are checked on top of that, on every call. Failures come back as an
 * empty optional, and changing either root empties both caches.
 */
#include "platform/resources/Resources.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/resources/JsonText.h"
#include "platform/services/FolderFile.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr EnumMember<ResourceType> kResourceTypeNames[] = {
    {ResourceType::Text, "text"},     {ResourceType::Template, "template"}, {ResourceType::Material, "material"},
    {ResourceType::Sprite, "sprite"}, {ResourceType::Audio, "audio"},
};
}  // namespace

EnumNames<ResourceType> EnumNamesOf(ResourceType) { return kResourceTypeNames; }

const char* ResourceExtension(ResourceType type) {
    switch (type) {
        case ResourceType::Text: return ".txt";
        case ResourceType::Template: return ".json";
        case ResourceType::Material: return ".mat";
        case ResourceType::Sprite: return ".png";
        case ResourceType::Audio: return ".wav";
    }
    // Reached only by a value outside the enumeration. Without a default case, a compiler can warn
    // about a type that is left out above.
    return "";
}

uintmax_t Resources::MaxFileSize(ResourceType type) {
    constexpr uintmax_t MiB = 1024 * 1024;
    switch (type) {
        case ResourceType::Text: return 1 * MiB;
        case ResourceType::Template: return 4 * MiB;
        case ResourceType::Material: return 64 * 1024;
        case ResourceType::Sprite:
        case ResourceType::Audio: return 16 * MiB;
    }
    // A type with no limit of its own may hold no bytes at all.
    return 0;
}

namespace {
// The folder named `name` beside the executable when there is one, else `fallback`.
fs::path BesideExecutable(const fs::path& executable, const char* name, const char* fallback) {
    // Errors go into `ec` instead of being thrown, and a folder that cannot be examined counts as
    // absent. Links are resolved first, so an executable started through a link finds the folder
    // beside the real file.
    std::error_code ec;
    const fs::path beside = fs::weakly_canonical(executable, ec).parent_path() / name;
    if (fs::is_directory(beside, ec)) return beside;
    return fs::path(fallback);
}

// The file of a resource under one root, when it is there.
std::optional<fs::path> LocateUnder(const fs::path& root, std::string_view path, ResourceType type) {
    const fs::path base = root / fs::path(path);
    std::error_code ec;
    // A text may be named with its own extension; every other kind has one of its type.
    if (type == ResourceType::Text && fs::is_regular_file(base, ec)) return base;
    // The extension is appended, not exchanged: "icons/a.b" as a sprite becomes "icons/a.b.png".
    const fs::path file(base.string() + ResourceExtension(type));
    if (fs::is_regular_file(file, ec)) return file;
    return std::nullopt;
}
}  // namespace

fs::path Resources::DefaultRoot(const fs::path& executable) {
    return BesideExecutable(executable, "assets", RAILMINE_SOURCE_ASSETS);
}

fs::path Resources::DefaultGeneratedRoot(const fs::path& executable) {
    return BesideExecutable(executable, "generated-assets", RAILMINE_GENERATED_ASSETS);
}

void Resources::SetRoot(fs::path root) {
    s_root = std::move(root);
    // Cache keys hold the type and the path but not the root, so old entries would answer for
    // files of the previous folder.
    s_cache.clear();
    s_located.clear();
}

const fs::path& Resources::Root() {
    // An empty root stands for the one set at build time, which is filled in on first use.
    if (s_root.empty()) s_root = RAILMINE_SOURCE_ASSETS;
    return s_root;
}

void Resources::SetGeneratedRoot(fs::path root) {
    s_generatedRoot = std::move(root);
    s_cache.clear();
    s_located.clear();
}

const fs::path& Resources::GeneratedRoot() {
    if (s_generatedRoot.empty()) s_generatedRoot = RAILMINE_GENERATED_ASSETS;
    return s_generatedRoot;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find("//") != std::string_view::npos)
        return false;
    // Compares whole parts, so "a/../b" is refused while "a..b" passes. A trailing slash yields an
    // empty last part and is refused as well.
    for (const auto& part : fs::path(path))
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

namespace {
// The file opened for reading when it is a regular file inside the asset
// folders (a link may lead from one to the other, never out of them); -1,
// logged, otherwise.
int OpenInsideRoots(const fs::path& file) {
    std::string error;
    const int fd = FolderFile::Open({Resources::Root(), Resources::GeneratedRoot()}, file, O_RDONLY, error);
    if (fd < 0) Log::Error("Resources: refused " + file.string() + " (" + error + ")");
    return fd;
}
}  // namespace

std::optional<fs::path> Resources::Locate(std::string_view path, ResourceType type) {
    std::pair<ResourceType, std::string> key{type, std::string(path)};
    // Only successes are stored, so a missing file is looked for again at the next call, and a hit
    // here has already passed the checks below.
    if (auto known = s_located.find(key); known != s_located.end()) return known->second;
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused the path \"" + std::string(path) + "\" (it must stay inside the assets folder)");
        return std::nullopt;
    }
    auto file = LocateUnder(Root(), path, type);
    // The main root comes first: a file there hides a generated one of the same name.
    if (!file) file = LocateUnder(GeneratedRoot(), path, type);
    if (!file) return std::nullopt;
    // Opened just to learn whether the file, with its links followed, lies inside the roots; the
    // descriptor is not needed further.
    const int fd = OpenInsideRoots(*file);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    s_located.emplace(std::move(key), *file);
    return file;
}

std::optional<std::string> Resources::LoadText(std::string_view path, ResourceType type) {
    // The type is part of the key because one path may name several resources: "sprite:ui/play"
    // and "audio:ui/play" are different files.
    const std::string key = std::string(EnumName(type)) + ":" + std::string(path);
    if (auto it = s_cache.find(key); it != s_cache.end()) return it->second;
    const auto file = Locate(path, type);
    if (!file) return std::nullopt;
    // Opened through the same check again, since a remembered location may have come to lead
    // elsewhere since Locate stored it.
    const int fd = OpenInsideRoots(*file);
    if (fd < 0) return std::nullopt;
    std::string error;
    struct stat st {};
    std::optional<std::string> content;
    // A file that reports too large a size is turned down before any of it is read, and `content`
    // stays empty. Both branches fall through to the close below.
    if (::fstat(fd, &st) == 0 && static_cast<uintmax_t>(st.st_size) > MaxFileSize(type)) {
        Log::Error(fmt::format("Resources: {} is {} bytes, more than the {} a {} may have", file->string(), st.st_size,
                               MaxFileSize(type), EnumName(type)));
    } else if (!(content = FolderFile::ReadAtMost(fd, MaxFileSize(type), error))) {
        // The size a file reports is not what it holds (a kernel file says 0): the bytes read decide.
        Log::Error(fmt::format("Resources: cannot read {} ({}); a {} may have at most {} bytes", file->string(), error,
                               EnumName(type), MaxFileSize(type)));
    }
    ::close(fd);
    if (!content) return std::nullopt;
    // Stores nothing but complete reads and returns a copy, so a caller may change or move its
    // text without touching the cache.
    return s_cache.emplace(key, std::move(*content)).first->second;
}

namespace {
// A JSON object read from the resource, or none (a mismatch logged).
std::optional<nlohmann::json> LoadJsonObject(std::string_view path, ResourceType type) {
    const auto text = Resources::LoadText(path, type);
    if (!text) return std::nullopt;
    nlohmann::json json;
    try {
        json = ParseJson(*text, Resources::kMaxJsonDepth);
    } catch (const std::exception&) {
        // Text that cannot be parsed becomes null and is then caught by the same test as valid
        // JSON of another kind, such as an array.
        json = nullptr;
    }
    if (!json.is_object()) {
        Log::Error("Resources: the " + std::string(EnumName(type)) + " \"" + std::string(path) +
                   "\" is not a JSON object");
        return std::nullopt;
    }
    return json;
}

// The file's bytes when they are in the type's file format, else none (a mismatch logged).
std::optional<std::string> LoadEncoded(std::string_view path, ResourceType type, bool (*inFormat)(std::string_view)) {
    auto bytes = Resources::LoadText(path, type);
    if (!bytes) return std::nullopt;
    // The bytes are in the cache by now, whatever their format, so a mismatch is found and logged
    // again at each call.
    if (!inFormat(*bytes)) {
        Log::Error("Resources: the " + std::string(EnumName(type)) + " \"" + std::string(path) +
                   "\" is not in its file format");
        return std::nullopt;
    }
    return bytes;
}

// Looks at the eight signature bytes alone; a picture damaged after them passes here and fails
// when TextureAtlas::Sprite decodes it.
bool IsPng(std::string_view bytes) { return bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)); }
// A RIFF file ("RIFF", four size bytes) of the form "WAVE".
bool IsWav(std::string_view bytes) {
    // The length is tested first because substr throws when its start lies beyond the end. The
    // four size bytes are not compared with the real length.
    return bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE";
}
}  // namespace

std::optional<TextAsset> Resources::LoadTextAsset(std::string_view path) {
    auto text = LoadText(path, ResourceType::Text);
    if (!text) return std::nullopt;
    // The name is the last part of the path as it was asked for: "texts/intro" gives "intro", even
    // when the file found is intro.txt. The other assets keep the whole path.
    return TextAsset{fs::path(path).filename().string(), std::move(*text)};
}

std::optional<MaterialAsset> Resources::LoadMaterial(std::string_view path) {
    auto fields = LoadJsonObject(path, ResourceType::Material);
    if (!fields) return std::nullopt;
    return MaterialAsset{std::string(path), std::move(*fields)};
}

std::optional<SpriteAsset> Resources::LoadSprite(std::string_view path) {
    auto png = LoadEncoded(path, ResourceType::Sprite, &IsPng);
    if (!png) return std::nullopt;
    return SpriteAsset{std::string(path), std::move(*png)};
}

std::optional<AudioAsset> Resources::LoadAudio(std::string_view path) {
    auto wav = LoadEncoded(path, ResourceType::Audio, &IsWav);
    if (!wav) return std::nullopt;
    return AudioAsset{std::string(path), std::move(*wav)};
}
