#pragma once
// Pictures of the interface: a picture by folder and file name from the
// image bundles, the built-in resources, the local data folder, the
// streaming assets or the content server, in a fixed order, shown on a UI
// texture widget with its shader and mask.
//
// Order of sources, the first picture that decodes wins:
//   plain        bundles (extra, normal), built-in, local file, streaming
//                assets, content server
//   ignoreLocal  bundles, local file, content server, built-in, streaming
// A decode failure is a failed source: a local file that does not decode is
// deleted, so that the server copy can replace it. A server picture that
// decoded is saved (scrambled, as received) to the local data folder through
// a temporary file, never over an existing file. Only the latest request of
// a widget shows its picture or calls back; an older one ends when it sees
// that it was overtaken, and every request ends when the widget is gone.
//
// Pictures are decoded through the installed decoder, by default the
// engine's PNG and JPEG reader, which refuses pictures over the limits below.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/script_callback.h"
#include "core/host_type.h"
#include "engine/node.h"

namespace zoka::assets {

inline constexpr std::size_t kMaxPictureBytes = 16u << 20;
inline constexpr std::uint32_t kMaxPictureSide = 4096;

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The class of textures, for bundle and built-in loads.
    virtual const HostType& textureType() const = 0;
    // A texture named `name` of the picture in `bytes` (already
    // descrambled), none when they do not decode or the picture is wider or
    // higher than kMaxPictureSide.
    virtual Ref<Object> decode(std::span<const std::uint8_t> bytes, std::string_view name) = 0;
};
// None puts back the client's own (assets/texture_decoder.h).
void installImageDecoder(std::shared_ptr<ImageDecoder> decoder);
ImageDecoder* imageDecoder();

struct Float2 {
    float x = 0.0f;
    float y = 0.0f;
};
struct UVRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

inline constexpr std::string_view kGreyShader = "Unlit/Heibai Colored";
inline constexpr std::string_view kPlainShader = "Unlit/Transparent Colored";
inline constexpr std::string_view kDefaultMask = "effect/ui_battle/whiteCircle";

// What a widget is asked to show.
struct ImageLook {
    Ref<Object> texture;
    // The shader's name; for a custom shader the widget tries `shader`
    // ("Unlit/" + name) and then `fallbackShader` (the name alone).
    std::string shader;
    std::string fallbackShader;
    // The "_Mask" texture and the name it takes; none for the grey and plain
    // shaders.
    Ref<Object> mask;
    std::string maskName;
    UVRect uv;
    std::optional<Float2> offset;
    std::optional<Float2> scale;
    // Whether a texture made from bytes that the widget showed is destroyed
    // (setImage) or only let go (setImageWithMask).
    bool destroyPrevious = true;
};

// The UI texture widget as the image routine sees it.
class ImageView {
public:
    virtual ~ImageView() = default;
    // Its scene object; none once destroyed.
    virtual engine::Node* node() = 0;
    // Shows the look with a new material; a texture made from bytes that it
    // showed before is let go.
    virtual void show(ImageLook look) = 0;

private:
    friend struct ImageRequests;
    std::uint64_t latestRequest_ = 0;
};

struct ImageRequest {
    std::string path;
    std::string fileName;
    bool bHeibai = false;
    UVRect rcUV;
    bool ignoreLocal = false;
    std::string strMat;
    std::string strMask;
    std::optional<Float2> offset;
    std::optional<Float2> scale;
};

// The name without its last 4 characters when it has 5 or more.
std::string shortName(std::string_view fileName);
// path + short name + "True"/"False".
std::string shownImageKey(std::string_view path, std::string_view fileName, bool bHeibai);

// Starts the image routine on the service (LoadImage). An empty name warns;
// a widget already showing the key is only set active.
void LoadImage(const std::shared_ptr<ImageView>& tex, const ImageRequest& request,
               ScriptCallback callback = {});
// Shows `img2D` on the widget under the request's settings (setImage);
// `fileName` is the short name. Nothing happens for a destroyed widget.
void setImage(ImageView& tex, std::string_view path, std::string_view fileName,
              const ImageRequest& settings, Ref<Object> img2D);
// setImage with the mask "Image/" + path2 + "/" + strMask (the default mask
// when empty or missing), the custom shader "Unlit/" + strMat only, no
// offset or scale, and the previous texture only let go.
void setImageWithMask(ImageView& tex, std::string_view path, std::string_view fileName,
                      bool bHeibai, const UVRect& rcUV, Ref<Object> img2D, std::string_view strMat,
                      std::string_view path2, std::string_view strMask);
// The first texture of that lower-cased name in the extra, then the normal
// image bundles, else the built-in texture "Image/" + path + "/" + name.
Ref<Object> LoadTexture2D(std::string_view path, std::string_view fileName);
// Descrambles and decodes; none when the bytes are over kMaxPictureBytes or
// do not decode.
Ref<Object> byte2Texture2D(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace zoka::assets
