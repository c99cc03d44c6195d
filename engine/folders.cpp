/*
 * Resolves the client's folders and keeps path texts inside them. A chosen folder wins over the
 * default, whose base is worked out from the environment once, when a Folders is built.
 * checkedPath matches a text against the folders in turn, namesOf reduces the rest to plain names
 * and joinChecked compares the result with the real places on disk. A mutex guards the choices,
 * and the process-wide instance sits behind an atomic pointer that ScopedFolders swaps.
 */
#include "engine/folders.h"

#include <atomic>
#include <cstdlib>

#include "engine/messages.h"

namespace zoka::engine {
namespace fs = std::filesystem;
namespace {

struct FolderInfo {
    std::string_view name;
    std::string_view option;
    const char* variable;
    // Under the user's data folder; empty for the streaming assets, which
    // follow the package.
    std::string_view defaultSubfolder;
};

// Rows are found by casting a Folder to an index, so their order must be that of the enum. The
// assertion below checks only the count.
constexpr std::array<FolderInfo, kFolderCount> kFolderTable = {{
    {"local data", "--data-dir", "ZOKA_DATA_DIR", "local"},
    {"package", "--package-dir", "ZOKA_PACKAGE_DIR", "package"},
    {"streaming assets", "--streaming-assets-dir", "ZOKA_STREAMING_ASSETS_DIR", ""},
    {"photos", "--photos-dir", "ZOKA_PHOTOS_DIR", "photos"},
}};
static_assert(kFolderTable.size() == static_cast<std::size_t>(Folder::Photos) + 1);

constexpr std::string_view kAppSubfolder = "zlclient";
constexpr std::string_view kStreamingAssetsInPackage = "assets";

const FolderInfo& infoOf(Folder folder) {
    return kFolderTable[static_cast<std::size_t>(folder)];
}

std::string concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

// Absolute, normalised by name, and without a trailing separator, so that
// callers can append "/" + name.
fs::path cleanFolder(const fs::path& path) {
    std::error_code ec;
    // An empty path stays empty and is refused below, whatever absolute() would make of it.
    fs::path p = path.empty() ? fs::path() : fs::absolute(path, ec);
    if (p.empty() || ec) throw FolderError(concat(msg::kFolderUnresolvable, path.string()));
    p = p.lexically_normal();
    // "/d/local/" has an empty file name after normalising, and parent_path turns it into
    // "/d/local". "/" has no relative part and is kept.
    if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
    return p;
}

// $XDG_DATA_HOME (only if absolute, as the XDG rules ask), else
// $HOME/.local/share; none when neither is usable.
std::optional<fs::path> userDataFolder(const EnvironmentLookup& env) {
    if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return cleanFolder(*xdg) / kAppSubfolder;
    }
    // HOME=/h gives /h/.local/share/zlclient.
    if (auto home = env("HOME"); home && !home->empty()) {
        return cleanFolder(fs::path(*home) / ".local" / "share") / kAppSubfolder;
    }
    // Having no base is not yet an error: pathLocked throws only when a default is needed.
    return std::nullopt;
}

struct OptionMatch {
    Folder folder;
    // A view into the matched argument, which must outlive it. No value means the option stood
    // alone; an empty one means it ended in "=".
    std::optional<std::string_view> inlineValue;
};

std::optional<OptionMatch> matchOption(std::string_view arg) {
    for (std::size_t i = 0; i < kFolderTable.size(); ++i) {
        const std::string_view option = kFolderTable[i].option;
        if (!arg.starts_with(option)) continue;
        const auto folder = static_cast<Folder>(i);
        if (arg.size() == option.size()) return OptionMatch{folder, std::nullopt};
        // "--data-dirs" begins with "--data-dir" but goes on with "s", so it does not match.
        if (arg[option.size()] == '=') return OptionMatch{folder, arg.substr(option.size() + 1)};
    }
    return std::nullopt;
}

std::atomic<Folders*>& currentFolders() {
    // Declared first because the pointer below takes its address. Both are made on the first call,
    // which is when the environment for the defaults is read.
    static Folders defaults(processEnvironment());
    static std::atomic<Folders*> current{&defaults};
    return current;
}

// Whether `path` is `root` or below it; both are canonical.
bool isWithin(const fs::path& path, const fs::path& root) {
    // Compared name by name: for root /d/a, the path /d/ab gives "../ab" and is outside, /d/a/x
    // gives "x", and the root itself gives "." and counts as inside.
    const fs::path rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// The relative text as plain names: "." and empty parts dropped, ".."
// cancelling the name before it and refused where none is left.
std::vector<fs::path> namesOf(std::string_view relative) {
    if (relative.find('\0') != std::string_view::npos)
        throw FolderError(std::string(msg::kPathHasNul));
    const fs::path rel(relative);
    if (rel.has_root_path()) throw FolderError(concat(msg::kPathAbsolute, relative));
    // "a/./b/../c" leaves a and c, while "a/../../c" is refused at the second "..". An empty text
    // leaves no names and so stands for the folder itself.
    std::vector<fs::path> names;
    for (const fs::path& part : rel) {
        if (part.empty() || part == ".") continue;
        if (part != "..") {
            names.push_back(part);
        } else if (names.empty()) {
            throw FolderError(concat(msg::kPathLeavesFolder, relative));
        } else {
            names.pop_back();
        }
    }
    return names;
}

// root/names, after following the links that exist along it: a result
// outside `root` is refused, and so is a link that does not resolve, since
// what it would create cannot be checked.
fs::path joinChecked(const fs::path& root, const std::vector<fs::path>& names,
                     std::string_view relative) {
    std::error_code ec;
    // The root may itself be reached through a link, so its real path is needed for the comparison
    // at the end.
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) throw FolderError(concat(msg::kFolderUnresolvable, root.string()));
    fs::path joined = root;
    bool present = true;
    for (const fs::path& name : names) {
        joined /= name;
        if (!present) continue;  // Nothing below a missing name exists, so no links either.
        const fs::file_status st = fs::symlink_status(joined, ec);
        present = !ec && fs::exists(st);
        // weakly_canonical would keep a broken link as if it were a missing name, and the result
        // could then seem to lie inside the root.
        if (present && fs::is_symlink(st) && !fs::exists(joined, ec)) {
            throw FolderError(concat(msg::kPathBrokenLink, relative));
        }
    }
    const fs::path real = fs::weakly_canonical(joined, ec);
    if (ec) throw FolderError(concat(msg::kPathUnresolvable, relative));
    if (!isWithin(real, realRoot)) throw FolderError(concat(msg::kPathLeavesThroughLink, relative));
    // The caller gets the path as spelled from `root`, not the resolved one.
    return joined;
}

// The rest of `path` after `root` as a relative text, or none when `path`
// does not begin with `root` name by name.
std::optional<std::string> restAfter(const fs::path& path, const fs::path& root) {
    // For root /d/local, "/d/local/a/b" gives "a/b", "/d/local" gives an empty text and
    // "/d/local2/a" gives none. Any ".." stays in the rest for namesOf to judge.
    auto p = path.begin();
    for (const fs::path& name : root) {
        if (p == path.end() || *p != name) return std::nullopt;
        ++p;
    }
    std::string rest;
    for (; p != path.end(); ++p) {
        if (!rest.empty()) rest += '/';
        rest += p->string();
    }
    return rest;
}

}  // namespace

EnvironmentLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
}

Folders::Folders(const EnvironmentLookup& env) : base_(userDataFolder(env)) {}

void Folders::set(Folder folder, const fs::path& path) {
    // Cleaned before anything is stored, so a path that throws leaves the earlier choice in place.
    fs::path clean = cleanFolder(path);
    std::lock_guard lock(mutex_);
    chosen_[static_cast<std::size_t>(folder)] = std::move(clean);
    // The flag spoke for the old folder; without the reset, path() would hand out the new one
    // without creating it.
    if (folder == Folder::LocalData) localDataMade_ = false;
}

void Folders::configureFromEnvironment(const EnvironmentLookup& env) {
    for (std::size_t i = 0; i < kFolderTable.size(); ++i) {
        auto value = env(kFolderTable[i].variable);
        if (value && !value->empty()) set(static_cast<Folder>(i), *value);
    }
}

// {"--data-dir", "d", "run"} sets the local data folder to "d" made absolute and returns {"run"}.
// Options take effect as they are met, so the last one for a folder wins, and those before a bad
// one stay set.
std::vector<std::string> Folders::configureFromArgs(std::span<const std::string> args) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        const std::optional<OptionMatch> match = matchOption(args[i]);
        if (!match) {
            rest.push_back(args[i]);
            continue;
        }
        std::string_view value;
        if (match->inlineValue) {
            value = *match->inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        const std::string_view option = infoOf(match->folder).option;
        if (value.empty()) throw FolderError(concat(msg::kOptionNeedsValue, option));
        set(match->folder, value);
    }
    return rest;
}

// The caller holds mutex_, which a thread cannot lock twice, so the streaming assets recurse here
// and not through path(). With the package at /g they are at /g/assets.
fs::path Folders::pathLocked(Folder folder) const {
    if (const auto& chosen = chosen_[static_cast<std::size_t>(folder)]) return *chosen;
    if (folder == Folder::StreamingAssets) {
        return pathLocked(Folder::Package) / kStreamingAssetsInPackage;
    }
    const FolderInfo& info = infoOf(folder);
    if (!base_) throw FolderError(concat(msg::kFolderUnknown, info.name, msg::kFolderUnknownHint));
    return *base_ / info.defaultSubfolder;
}

fs::path Folders::path(Folder folder) {
    std::lock_guard lock(mutex_);
    fs::path p = pathLocked(folder);
    if (folder == Folder::LocalData && !localDataMade_) {
        std::error_code ec;
        fs::create_directories(p, ec);
        if (ec)
            throw FolderError(concat(msg::kCannotCreateFolder, p.string(), ": " + ec.message()));
        // Set only after success, so a failed creation is tried again on the next call.
        localDataMade_ = true;
    }
    return p;
}

fs::path Folders::inside(Folder folder, std::string_view relative) {
    return joinInside(path(folder), relative);
}

fs::path Folders::checkedPath(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) throw FolderError(std::string(msg::kPathHasNul));
    const fs::path whole(text);
    if (!whole.is_absolute()) throw FolderError(concat(msg::kPathNotAbsolute, text));
    std::optional<FolderError> firstRefusal;
    // Say the package is /g and /g/assets links to /m/a. The package refuses "/g/assets/x", whose
    // real place is /m/a/x, and the streaming assets then accept it, as their real root is /m/a.
    // Asking for the local data folder may create it on the way.
    for (std::size_t i = 0; i < kFolderCount; ++i) {
        fs::path root;
        try {
            root = path(static_cast<Folder>(i));
        } catch (const FolderError&) {
            continue;  // A folder that cannot be known holds nothing.
        }
        const std::optional<std::string> rest = restAfter(whole, root);
        if (!rest) continue;
        try {
            return joinInside(root, *rest);
        } catch (const FolderError& e) {
            // The streaming assets lie inside the package: another folder may still hold it.
            if (!firstRefusal) firstRefusal = e;
        }
    }
    if (firstRefusal) throw *firstRefusal;
    throw FolderError(concat(msg::kPathOutsideFolders, text));
}

Folders& folders() {
    return *currentFolders().load(std::memory_order_acquire);
}

// Scopes must end in the reverse order of their start, since each puts back the pointer it found.
// `replacement` is not owned and must outlive the scope.
ScopedFolders::ScopedFolders(Folders& replacement)
    : previous_(currentFolders().exchange(&replacement, std::memory_order_acq_rel)) {}

ScopedFolders::~ScopedFolders() {
    currentFolders().store(previous_, std::memory_order_release);
}

fs::path joinInside(const fs::path& root, std::string_view relative) {
    return joinChecked(root, namesOf(relative), relative);
}

}  // namespace zoka::engine
