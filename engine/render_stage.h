#pragma once
// Cameras as data, and the off-screen render stages built from them: a
// stage is a tree with a camera that renders into a render target of its
// own and a "go" child under which the shown object is put. The layer that
// owns the stages registers their templates with `buildRenderStage` and
// adds its own behaviour to the root.

#include <cstdint>

#include "engine/attachment.h"
#include "engine/texture.h"

namespace zoka::engine {

class Node;

class ViewCamera final : public Attachment {
    ZOKA_HOST_CLASS(ViewCamera)

public:
    ViewCamera() = default;
    // A copy renders into the same target.
    Ref<Attachment> clone() const override { return make<ViewCamera>(*this); }

    // None: the camera renders to the screen.
    Ref<RenderTarget> target;
    bool orthographic = true;
    float orthographicSize = 1;
    // Degrees, used when not orthographic.
    float fieldOfView = 60;
    float depth = 0;
};

// Builds the stage below `root`: a child "Camera" with an orthographic
// camera rendering into a new width x height target, and a child "go",
// which is returned.
Node& buildRenderStage(Node& root, std::int32_t width, std::int32_t height);

}  // namespace zoka::engine
