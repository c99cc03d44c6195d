#pragma once
// The steps every patch fetch shares: the download of an entry that is
// neither present nor packaged, straight to its local file (the web worker
// writes a temporary file and renames it only when the whole body came),
// and the asynchronous load of the file as a bundle with its registration.

#include "engine/load_request.h"
#include "engine/web_request.h"
#include "login/asset_content.h"

namespace zoka::login {

// Checks the entry again and starts its download when it is missing; none
// when there is nothing to fetch.
Ref<engine::WebRequest> startPatchDownload(AssetContent& entry, double timeoutSeconds);
// After the download: whether the listed file is now there. A failed
// request is logged ("download" + address + "error:" + reason); a file that
// is not the listed one (size, digest) is logged and deleted.
bool patchDownloaded(const engine::WebRequest& request, AssetContent& entry);

Ref<engine::BundleRequest> openPatchBundle(const AssetContent& entry);
// After the load: registers the bundle under `kind` in the normal set,
// keeps it across scenes and records the file in the patch cache. A file
// that is no bundle is logged ("load" + path + "error:" + reason) and
// deleted unless it is packaged; false then.
bool registerPatchBundle(const engine::BundleRequest& request, const AssetContent& entry,
                         AssetKind kind);

// Deletes the entry's local file (never a packaged one); a failure is ignored.
void removePatchFile(const AssetContent& entry);

}  // namespace zoka::login
