/*
 * Turns a built-in path or a raw bundle entry into an engine object, with one pair of functions
 * per kind gathered in a table. Each function answers with an empty reference when it has nothing
 * to give, so a caller can go on to another row. The entry functions look at the entry's type
 * before its bytes.
 */
#include "engine/asset_kinds.h"

#include <array>

#include "engine/bundle_entries.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/resources.h"
#include "engine/sound_clip.h"
#include "engine/texture.h"

namespace zoka::engine {
namespace {

void warn(std::string_view text, std::string_view name) {
    std::string line(text);
    line += name;
    writeLog(LogSeverity::Warning, line);
}

Ref<Object> builtInTemplate(Content& content, std::string_view path) {
    // The templates are looked up by raw pointer; wrapping it in a Ref shares the registered node
    // instead of copying it.
    return Ref<Node>(content.engine().templates().get(path));
}

Ref<Object> templateFromEntry(Content& content, const Ref<TextAsset>& entry) {
    // An entry of another type is no error, so it gives none silently. Warnings are kept for
    // template entries whose bytes or path fail.
    if (entry->type() != AssetType::Template) return {};
    const std::optional<std::string> path = readTemplateEntry(entry->bytes());
    if (!path) {
        warn(msg::kBundleTemplateUnreadable, entry->name());
        return {};
    }
    // The entry holds only a path, so the node must already be registered in code under it;
    // otherwise the warning names the entry and the result is empty.
    Node* found = content.engine().templates().get(*path);
    if (!found) warn(msg::kBundleTemplateUnknown, entry->name());
    return Ref<Node>(found);
}

Ref<Object> builtInClip(Content& content, std::string_view path) {
    const std::optional<double> length = content.clipLength(path);
    if (!length) return {};
    const std::size_t slash = path.rfind('/');
    // The clip is named after the last part of the path: for "ui/click" the slash is at 2 and
    // substr(3) gives "click". A path without a slash is used whole.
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
    // Unlike a built-in clip, this one also receives its entry.
    return make<SoundClip>(entry->name(), *length, entry);
}

Ref<Object> builtInText(Content&, std::string_view path) {
    return builtInResources().loadText(path);
}

Ref<Object> textFromEntry(Content&, const Ref<TextAsset>& entry) {
    const AssetType t = entry->type();
    // The entry is itself the text object, so it is returned as it is, without a new object.
    return t == AssetType::Text || t == AssetType::Bytes ? entry : Ref<TextAsset>();
}

Ref<Object> pictureOf(std::string name, std::span<const std::uint8_t> bytes) {
    // The 1 by 1 size is only a starting point for loadImage. When decoding fails, the local
    // reference is the only one and the texture goes away with it.
    Ref<Texture2> texture = make<Texture2>(1, 1);
    texture->setName(std::move(name));
    if (!texture->loadImage(bytes)) return {};
    return texture;
}

// A texture registered in code, else a picture file of the resources.
Ref<Object> builtInTexture(Content& content, std::string_view path) {
    // Registered textures come first, so one hides a picture file with the same path.
    if (Ref<Texture2> registered = content.texture(path)) return registered;
    const Ref<TextAsset> file = builtInResources().loadPicture(path);
    if (!file) return {};
    const std::size_t slash = path.rfind('/');
    return pictureOf(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
                     file->bytes());
}

Ref<Object> textureFromEntry(Content&, const Ref<TextAsset>& entry) {
    if (entry->type() != AssetType::Texture) return {};
    return pictureOf(entry->name(), entry->bytes());
}

// The rows store the addresses of the staticType functions, so building the table describes no
// type. The size is part of the declaration: a fifth row needs a 5 here, while a size larger than
// the rows would leave null function pointers.
const std::array<AssetKind, 4> kKinds = {{
    {&Node::staticType, false, &builtInTemplate, &templateFromEntry},
    {&SoundClip::staticType, true, &builtInClip, &clipFromEntry},
    {&TextAsset::staticType, true, &builtInText, &textFromEntry},
    {&Texture2::staticType, true, &builtInTexture, &textureFromEntry},
}};

}  // namespace

std::span<const AssetKind> assetKinds() {
    return kKinds;
}

}  // namespace zoka::engine
