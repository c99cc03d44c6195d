#include "login/fetch.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/utf.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "login/messages.h"
#include "shell/logger.h"

namespace zoka::login {

Ref<engine::WebRequest> startPatchDownload(AssetContent& entry, double timeoutSeconds) {
    entry.CheckExist();
    if (entry.isExist || entry.isStreamingAssets) return {};
    Ref<engine::WebRequest> request =
        engine::WebRequest::download(utf16ToUtf8(entry.url), utf16ToUtf8(entry.urlLocal()));
    request->setTimeout(
        std::chrono::milliseconds(static_cast<std::int64_t>(timeoutSeconds * 1000)));
    return request;
}

bool patchDownloaded(const engine::WebRequest& request, AssetContent& entry) {
    if (!request.error().empty()) {
        std::u16string s(msg::kDownload);
        s.append(entry.url).append(msg::kErrorSep).append(utf8ToUtf16(request.error()));
        Logger::LogWarning(s);
        return false;
    }
    entry.CheckExist();
    if (entry.isExist) return true;
    Logger::LogWarning(std::u16string(msg::kNotListedFile) + entry.urlLocal());
    removePatchFile(entry);
    return false;
}

Ref<engine::BundleRequest> openPatchBundle(const AssetContent& entry) {
    return engine::Engine::running().content().openBundleAsync(utf16ToUtf8(entry.urlLocal()));
}

bool registerPatchBundle(const engine::BundleRequest& request, const AssetContent& entry,
                         AssetKind kind) {
    const Ref<engine::Bundle>& bundle = request.bundle();
    if (!bundle) {
        std::u16string s(msg::kLoad);
        s.append(entry.urlLocal()).append(msg::kErrorSep).append(msg::kNoBundle);
        Logger::LogWarning(s);
        removePatchFile(entry);
        return false;
    }
    ResourceManager::AddAssetBundle(bundle, kind, true);
    bundle->keepAcrossScenes();
    entry.Cache();
    return true;
}

void removePatchFile(const AssetContent& entry) {
    if (entry.isStreamingAssets) return;
    std::error_code ec;
    std::filesystem::remove(utf16ToUtf8(entry.urlLocal()), ec);
}

}  // namespace zoka::login
