#include "engine/asset_kinds.h"

#include <array>

#include "engine/bundle_entries.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/resources.h"
#include "engine/sound_clip.h"

namespace zoka::engine {
namespace {

void warn(std::string_view text, std::string_view name) {
    std::string line(text);
    line += name;
    writeLog(LogSeverity::Warning, line);
}

Ref<Object> builtInTemplate(Content& content, std::string_view path) {
    return Ref<Node>(content.engine().templates().get(path));
}

Ref<Object> templateFromEntry(Content& content, const Ref<TextAsset>& entry) {
    if (entry->type() != AssetType::Template) return {};
    const std::optional<std::string> path = readTemplateEntry(entry->bytes());
    if (!path) {
        warn(msg::kBundleTemplateUnreadable, entry->name());
        return {};
    }
    Node* found = content.engine().templates().get(*path);
    if (!found) warn(msg::kBundleTemplateUnknown, entry->name());
    return Ref<Node>(found);
}

Ref<Object> builtInClip(Content& content, std::string_view path) {
    const std::optional<double> length = content.clipLength(path);
    if (!length) return {};
    const std::size_t slash = path.rfind('/');
    return make<SoundClip>(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), *length);
}

Ref<Object> clipFromEntry(Content&, const Ref<TextAsset>& entry) {
    if (entry->type() != AssetType::Clip) return {};
    const std::optional<double> length = readClipEntry(entry->bytes());
    if (!length) {
        warn(msg::kBundleClipUnreadable, entry->name());
        return {};
    }
    return make<SoundClip>(entry->name(), *length, entry);
}

Ref<Object> builtInText(Content&, std::string_view path) {
    return builtInResources().loadText(path);
}

Ref<Object> textFromEntry(Content&, const Ref<TextAsset>& entry) {
    const AssetType t = entry->type();
    return t == AssetType::Text || t == AssetType::Bytes ? entry : Ref<TextAsset>();
}

Ref<Object> builtInTexture(Content& content, std::string_view path) {
    return content.texture(path);
}

// Bundles carry no textures yet.
Ref<Object> noEntry(Content&, const Ref<TextAsset>&) {
    return {};
}

const std::array<AssetKind, 4> kKinds = {{
    {&Node::staticType, false, &builtInTemplate, &templateFromEntry},
    {&SoundClip::staticType, true, &builtInClip, &clipFromEntry},
    {&TextAsset::staticType, true, &builtInText, &textFromEntry},
    {&Texture2::staticType, false, &builtInTexture, &noEntry},
}};

}  // namespace

std::span<const AssetKind> assetKinds() {
    return kKinds;
}

}  // namespace zoka::engine
