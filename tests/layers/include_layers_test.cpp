// Every project #include in the sources must go down the layer table: a
// folder includes only itself and the folders below it, and a folder's
// detail/ headers only from inside that folder. The table is the one in
// docs/design.md; change both together.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;
    std::vector<std::string> uses;  // the folders it may include besides itself
};

// Built at namespace scope and read when layers() is first called, so that call has to wait until
// the globals are constructed, as it does when it comes from a running test.
const std::vector<std::string> kScript = {"script/environment", "script/compiler",
                                          "script/runtime"};

// The first list is taken by value and extended, so the lists passed in stay unchanged and can be
// reused for the next layer.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bottom to top; each layer may use what the layers before it list, spelled out.
const std::vector<Layer>& layers() {
    static const std::vector<Layer> table = [] {
        // Each list extends the one before it with the folder just below, so a layer added in the
        // middle must be threaded into the next list up, or the layers above it lose access to it.
        const std::vector<std::string> engine = {"engine", "core"};
        const std::vector<std::string> shellUses =
            join(join({"engine/ui"}, engine), join(kScript, {"codec"}));
        const std::vector<std::string> hostUses = join({"shell"}, shellUses);
        const std::vector<std::string> netUses = join({"host"}, hostUses);
        const std::vector<std::string> assetsUses = join({"net"}, netUses);
        const std::vector<std::string> uiUses = join({"assets"}, assetsUses);
        const std::vector<std::string> loginUses = join({"ui", "sdk/vendor"}, uiUses);
        const std::vector<std::string> sdkUses = join({"login"}, loginUses);
        return std::vector<Layer>{
            {"core", {}},
            {"engine", {"core"}},
            {"engine/ui", engine},
            {"sdk/vendor", engine},
            {"script/runtime", {"core"}},
            {"script/compiler", {"script/runtime", "core"}},
            {"script/environment", {"script/compiler", "script/runtime", "core"}},
            {"codec", {"core"}},
            {"shell", shellUses},
            {"host", hostUses},
            {"net", netUses},
            {"assets", assetsUses},
            {"ui", uiUses},
            {"login", loginUses},
            {"sdk", sdkUses},
            {"app", join({"sdk"}, sdkUses)},
        };
    }();
    return table;
}

// The layer a project path belongs to: the longest folder that prefixes it.
const Layer* layerOf(const std::string& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : layers())
        if (path.rfind(layer.folder + "/", 0) == 0 &&
            (!best || layer.folder.size() > best->folder.size()))
            best = &layer;
    return best;
}

bool isDetail(const std::string& path, const Layer& owner) {
    // The owner is the layer of the included header, not of the file that includes it.
    return path.rfind(owner.folder + "/detail/", 0) == 0;
}

struct Violation {
    std::string file;
    int line;
    std::string include;
};

// Reads the file as text, line by line, without running a preprocessor, so an include inside an
// inactive #if counts too. A file that belongs to no layer gives an empty result.
std::vector<Violation> violationsIn(const fs::path& root, const std::string& relative) {
    const Layer* from = layerOf(relative);
    std::vector<Violation> out;
    if (!from) return out;
    // Matches the quoted form alone; includes in angle brackets are passed over. The anchor at the
    // start keeps out lines commented with "//".
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream in(root / relative);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::smatch m;
        if (!std::regex_search(text, m, includeLine)) continue;
        const std::string target = m[1];
        const Layer* to = layerOf(target);
        if (!to) continue;  // not a project header of a layer (tests/, a system header)
        // Inside its own layer a file may include anything, detail/ too. Elsewhere the target's
        // layer must be listed and the header must not be a detail one. So a file in engine/ui may
        // include "engine/x.h" but not "engine/detail/x.h", because engine/ui counts as a layer of
        // its own.
        const bool allowed = to == from || (std::find(from->uses.begin(), from->uses.end(),
                                                      to->folder) != from->uses.end() &&
                                            !isDetail(target, *to));
        if (!allowed) out.push_back({relative, number, target});
    }
    return out;
}

std::vector<std::string> sourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const Layer& layer : layers()) {
        const fs::path dir = root / layer.folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            // The generic form uses forward slashes on every platform, which the prefix tests in
            // layerOf() depend on.
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

TEST(IncludeLayers, EveryProjectIncludeGoesDownTheLayerTable) {
    const fs::path root = ZOKA_SOURCE_DIR;
    const auto files = sourceFiles(root);
    // Missing folders are skipped silently, so a wrong root would give an empty list and a passing
    // test. The minimum count turns that into a failure.
    ASSERT_GT(files.size(), 100u) << "no sources found under " << root;
    std::vector<Violation> all;
    for (const auto& f : files) {
        auto v = violationsIn(root, f);
        all.insert(all.end(), v.begin(), v.end());
    }
    // ADD_FAILURE does not stop the test, so one run reports all the violations.
    for (const auto& v : all)
        ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.include
                      << ", which its layer may not use";
}

// Proves on a small made-up tree that the check can fail at all. The included headers need not
// exist, since the check looks at their paths and never opens them.
TEST(IncludeLayers, TheCheckSeesAnUpwardInclude) {
    const fs::path root = fs::temp_directory_path() / "zoka_include_layers_probe";
    fs::create_directories(root / "shell");
    fs::create_directories(root / "core/detail");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(root / "shell/up.cpp") << "#include \"net/tcp_net_client.h\"\n"
                                         << "#include \"core/object.h\"\n"
                                         << "#include \"core/detail/inner.h\"\n"
                                         << "#include <vector>\n";
    const auto v = violationsIn(root, "shell/up.cpp");
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the folder behind.
    fs::remove_all(root);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].include, "net/tcp_net_client.h");
    EXPECT_EQ(v[0].line, 1);
    EXPECT_EQ(v[1].include, "core/detail/inner.h");
}

}  // namespace
