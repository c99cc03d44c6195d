#pragma once
// Patch entries: one downloadable bundle named in a gateway or server-state
// reply by the text "address|size[|sha256]".
//
// The entry text comes from outside, and a downloaded script bundle is
// compiled and run, so CreateAssetContent is stricter than a plain split:
// 1. "StreamingAssetsPath/" becomes the packaged asset folder and marks the
//    entry as packaged (present at once, never downloaded).
// 2. The text is split at "|"; fewer than two parts is "format invalid".
// 3. The size has its "," removed and must read as a 32-bit integer of 0 or
//    more; otherwise the entry is skipped with a warning.
// 4. A downloadable address with a scheme must be https (plain http to the
//    loopback host only when the settings allow it); others are skipped.
// 5. The file name (after the last "/") becomes a name in the local data
//    folder, so it must be a plain name: not "", "." or "..", and without
//    "\", ":", "|", NUL or control characters; others are skipped.
// 6. An optional third part of 64 hexadecimal digits is the file's SHA-256,
//    checked by CheckExist; any other third part is ignored with a warning.
// Skipped entries give null, as entries without "|" do.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/resource_manager.h"
#include "core/object.h"

namespace zoka::login {

using AssetKind = ResourceManager::AssetKind;

class AssetContent final : public Object {
    ZOKA_HOST_CLASS(AssetContent)

public:
    AssetKind rt = AssetKind::Cs;
    std::u16string url;
    std::u16string fileName;
    std::int32_t size = 0;
    bool isExist = false;
    bool isStreamingAssets = false;
    // Lower-case hexadecimal SHA-256 of the file; empty when the entry names none.
    std::string sha256;

    // The packaged file, or the local data folder + fileName.
    std::u16string urlLocal() const;
    std::u16string Dump() const;

    // Packaged: present. Otherwise present when the local file has exactly
    // `size` bytes and, when the entry names a digest, that SHA-256.
    void CheckExist();
    // Records the local file in the patch cache (not for packaged entries).
    void Cache() const;
    static void CacheClear();
};

// The entry of `text`, or null (with a warning) when it is refused.
Ref<AssetContent> CreateAssetContent(std::u16string_view text, AssetKind kind);

// The kind whose name is `name` exactly ("Cs", "Csv", "Interface", "Image",
// "Sound", "Actor", "Effect"); MAX for any other name.
AssetKind assetKindByName(std::u16string_view name);

// Whether `name` may be used as a file name inside a folder (rule 5 above).
bool isPlainFileName(std::u16string_view name);

// Patch entries by kind, each list in reply order.
using PatchLists = std::map<AssetKind, std::vector<Ref<AssetContent>>>;

// The bytes still to download: the sizes of the entries not present, summed
// in 64 bits.
std::int64_t missingBytes(const PatchLists& lists);

}  // namespace zoka::login
