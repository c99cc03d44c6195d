#pragma once
// The kinds of content the engine loads by type, one row each: the class of
// its objects, where the built-in resources keep them, how a bundle entry
// becomes one, and whether the content keeps what it made (engine/content.h).
// A new kind is a new row here and, when bundles carry it, a new entry type
// in engine/bundle.h.
//
//   kind       built-in resources                  bundle entry
//   template   the code-registered template         "template": its path
//   clip       a clip registered with the content   "clip": its length
//   text       a file of engine/resources.h         "text" or "bytes"
//   texture    a texture registered with the       "texture": the bytes of a
//              content, else a ".png" or ".jpg"    PNG or JPEG file
//              file of engine/resources.h
//
// A texture from a file is named after its path's last part (built-in) or
// its entry; a picture that does not decode is none, with the decoder's
// warning.
//
// A typed load tries the rows in this order and takes the first object whose
// class the asked type can hold, so a wrong type gives none and Object takes
// whatever kind has the path first.

#include <span>
#include <string_view>

#include "core/host_type.h"
#include "engine/bundle.h"

namespace zoka::engine {

class Content;

struct AssetKind {
    const HostType& (*type)();
    // Made objects are kept until nothing else holds them; templates are kept
    // by the engine's templates instead.
    bool kept;
    // The built-in resource at `path`, or none.
    Ref<Object> (*builtIn)(Content& content, std::string_view path);
    // What a bundle's raw entry holds when it is of this kind, or none. A made
    // object holds on to the entry.
    Ref<Object> (*fromEntry)(Content& content, const Ref<TextAsset>& entry);
};

std::span<const AssetKind> assetKinds();

}  // namespace zoka::engine
