#pragma once
// The base folders and base URL that the loaders, the boot-script reader and
// the SDK bridges join with file names. On the phone the engine's data path
// is the installed package file, so the streaming assets are addressed as the
// "assets" entry inside that archive; here it is the package folder of the
// folders service.

#include <string>

#include "core/host_type.h"

namespace zoka {

class DiversePlatformPath {
public:
    // The persistent, writable data folder + "/".
    static std::u16string GetLocalDataPath();
    // "jar:file://" + the data path + "!/assets/".
    static std::u16string GetStreamingAssetsPath();
    // The data path + "!/assets/".
    static std::u16string GetStreamingAssetsPathNoPrefix();
    // The data path + "/".
    static std::u16string GetCustomFacePath();
    static std::u16string GetPhotoPath();
};

// The script face, the static type DiversePlatformPath.
const HostType& diversePlatformPathType();

}  // namespace zoka
