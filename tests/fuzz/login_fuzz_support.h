#pragma once
// What the login layer's fuzz targets share: the client's folders and the
// stored settings in a fresh temporary folder, since patch entries look for
// their local files and the patch cache saves its records.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/folders.h"
#include "engine/stored_settings.h"
#include "login/asset_content.h"
#include "tests/fuzz/fuzz_support.h"

namespace zoka::fuzz {

inline void useTemporaryFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zoka-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp", __FILE__, __LINE__);
    const std::filesystem::path root(pattern);
    engine::Folders& f = engine::folders();
    f.set(engine::Folder::LocalData, root / "local");
    f.set(engine::Folder::Package, root / "package");
    f.set(engine::Folder::Photos, root / "photos");
    static engine::StoredSettings settings(root / "local" / "settings.bin");
    static engine::ScopedStoredSettings scope(settings);
}

// A patch entry as CreateAssetContent may give it: a size of 0 or more and
// a plain file name.
inline void checkEntry(const login::AssetContent& e) {
    ZOKA_FUZZ_CHECK(e.size >= 0);
    ZOKA_FUZZ_CHECK(login::isPlainFileName(e.fileName));
    ZOKA_FUZZ_CHECK(e.sha256.empty() || e.sha256.size() == 64);
    ZOKA_FUZZ_CHECK(!e.isStreamingAssets || e.isExist);
}

}  // namespace zoka::fuzz
