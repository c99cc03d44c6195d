/*
 * Turns paths from the folders service into UTF-16 base texts that end in a slash, so a file name
 * can be appended directly. The getters build on one another: the URL is the prefix-free archive
 * path with a scheme in front. The folder is asked for on each call, and the getters are bound as
 * static methods for scripts.
 */
#include "shell/diverse_platform_path.h"

#include <string_view>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/folders.h"

namespace zoka {
namespace {

using engine::Folder;

constexpr std::u16string_view kArchiveUrlScheme = u"jar:file://";
constexpr std::u16string_view kAssetsInArchive = u"!/assets/";

std::u16string folderText(Folder folder) {
    return utf8ToUtf16(engine::folders().path(folder).string());
}

}  // namespace

std::u16string DiversePlatformPath::GetLocalDataPath() {
    return folderText(Folder::LocalData) + u'/';
}

std::u16string DiversePlatformPath::GetStreamingAssetsPath() {
    return std::u16string(kArchiveUrlScheme) + GetStreamingAssetsPathNoPrefix();
}

std::u16string DiversePlatformPath::GetStreamingAssetsPathNoPrefix() {
    return folderText(Folder::Package) + std::u16string(kAssetsInArchive);
}

std::u16string DiversePlatformPath::GetCustomFacePath() {
    return folderText(Folder::Package) + u'/';
}

// Goes through the face path's getter, so a change to that folder moves the photos too.
std::u16string DiversePlatformPath::GetPhotoPath() {
    return GetCustomFacePath();
}

// The static local runs the description on the first call; later calls return the same object.
const HostType& diversePlatformPathType() {
    static const HostType type = describe<Object>(
        u"", u"DiversePlatformPath",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(u"GetLocalDataPath", &DiversePlatformPath::GetLocalDataPath)
                .staticMethod(u"GetStreamingAssetsPath",
                              &DiversePlatformPath::GetStreamingAssetsPath)
                .staticMethod(u"GetStreamingAssetsPathNoPrefix",
                              &DiversePlatformPath::GetStreamingAssetsPathNoPrefix)
                .staticMethod(u"GetCustomFacePath", &DiversePlatformPath::GetCustomFacePath)
                .staticMethod(u"GetPhotoPath", &DiversePlatformPath::GetPhotoPath);
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(diversePlatformPathType())

}  // namespace zoka
