/*
 * Holds the log texts as compile-time string views, which the loaders pass to the log functions
 * either alone or through `assets::joined`. Since `joined` adds no separator, any space or colon
 * between a text and its detail has to be part of the text itself. The spelling is what appears in
 * the log, so changing a text changes the line that readers and tests see.
 */
#pragma once
// The assets layer's message texts, in one place so that tests and callers
// agree on them. Texts that take a detail are followed by it directly.

#include <string_view>

namespace zoka::assets::msg {

// Logged when the variable is set but is not wholly a number that fits; an unset or empty variable
// gives the default silently.
inline constexpr std::string_view kBadDescrambleKey =
    "ZOKA_DESCRAMBLE_KEY is not a 32-bit decimal number; the built-in default is used";
inline constexpr std::string_view kBadContentAddress =
    "ZOKA_CONTENT_URL is not an http(s) address ending in \"/\"; the default is used";

// ---- Registry and loading by name. ----
inline constexpr std::string_view kServiceExists = "ResourceManager is exist";
// Logged for an empty name, after which no lookup takes place.
inline constexpr std::string_view kSoundNameMissing = "LoadSound:fileName is null";
inline constexpr std::string_view kActorNameMissing = "LoadActor:fileName is null";
// The name follows without a space: "hero" gives "can't LoadActorhero".
inline constexpr std::string_view kCannotLoadActor = "can't LoadActor";
inline constexpr std::string_view kFuBenNameMissing = "LoadFuBen:fileName is null";
// The name stands between this and `kFailed`: "cave" gives "LoadFuBen:loadcavefaild". It means
// that no template was found.
inline constexpr std::string_view kFuBenLoad = "LoadFuBen:load";
// The template was found, but Place could not put a copy into the world.
inline constexpr std::string_view kFuBenInstantiate = "LoadFuBen:Instantiate";
// Also logged for the name "0", which LoadEffect treats as no effect.
inline constexpr std::string_view kEffectNameMissing = "LoadEffect:fileName is null";
inline constexpr std::string_view kEffectLoad = "LoadEffect:load";
inline constexpr std::string_view kEffectInstantiate = "LoadEffect:Instantiate";
// Closes the line after the name in the load and instantiate messages of both LoadFuBen and
// LoadEffect.
inline constexpr std::string_view kFailed = "faild";

// ---- Script callbacks. ----
inline constexpr std::string_view kCallbackFailed = "script callback failed: ";

// ---- Images. ----
inline constexpr std::string_view kImageNameMissing = "LoadImage:fileName is null";
inline constexpr std::string_view kImageStart = "CorLoadImage start:";
inline constexpr std::string_view kImageNotFound = "img2D==null";
inline constexpr std::string_view kLoad = "Load";
inline constexpr std::string_view kFailedDueTo = "faild due to";
inline constexpr std::string_view kUndecodable = "picture does not decode, deleted: ";
inline constexpr std::string_view kNotSaved = "picture not saved: ";
inline constexpr std::string_view kNoShader = "picture shown without a material, no shader: ";
inline constexpr std::string_view kRefusedPath = "refused path: ";
inline constexpr std::string_view kPlainAddress = "content address is not TLS: ";

// ---- Background downloads. ----
inline constexpr std::string_view kNoDownloads =
    "no need download,mean not set download asset at web page.";
inline constexpr std::string_view kAllDownloadDone = "all download done.";
inline constexpr std::string_view kAllDownloadsDone = "all downloads done.";
inline constexpr std::string_view kStartDownload = "Start download";
inline constexpr std::string_view kDownload = "download";
inline constexpr std::string_view kDownloadError = "error:";
inline constexpr std::string_view kDownloadDone = "download done";
inline constexpr std::string_view kDownloadSize = "download size=";
inline constexpr std::string_view kSizeMismatch = "download size differs from its entry, deleted: ";
inline constexpr std::string_view kKindNotInBackground =
    "background download of this kind skipped: ";
inline constexpr std::string_view kLoadAssetsStart = "load assets start.";
inline constexpr std::string_view kStartLoad = "start load";
inline constexpr std::string_view kLoadDone = "done.";
inline constexpr std::string_view kLoadAssetsDone = "load assets done.";
inline constexpr std::string_view kPicturesStart = "CorDownloadPictureInBackground start";
inline constexpr std::string_view kPicturesDone = "CorDownloadPictureInBackground done";

}  // namespace zoka::assets::msg
