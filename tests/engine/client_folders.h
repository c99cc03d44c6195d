#pragma once
// A private set of the client's folders under a temporary folder, made the
// process-wide folders for the fixture's lifetime: local data, the package
// with its streaming assets inside, and photos.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/folders.h"
#include "tests/support/temp_dir.h"

namespace zoka::test {

class ClientFolders {
public:
    ClientFolders()
        : folders_([](const char*) { return std::optional<std::string>(); }), scope_(folders_) {
        folders_.set(engine::Folder::LocalData, local());
        folders_.set(engine::Folder::Package, package());
        folders_.set(engine::Folder::Photos, root() / "photos");
        std::filesystem::create_directories(local());
        std::filesystem::create_directories(streaming());
    }

    const std::filesystem::path& root() const { return dir_.path(); }
    std::filesystem::path local() const { return root() / "local"; }
    std::filesystem::path package() const { return root() / "package"; }
    std::filesystem::path streaming() const { return package() / "assets"; }

    // Writes `content` to `path`, making the folders above it.
    static void writeText(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    TempDir dir_;
    engine::Folders folders_;
    engine::ScopedFolders scope_;
};

}  // namespace zoka::test
