/*
 * Assembles the node tree of an off-screen stage and describes the camera type with its bindable
 * fields. The new target is handed over to the camera, so code that wants the picture reaches it
 * through the "Camera" child.
 */
#include "engine/render_stage.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/world.h"

namespace zoka::engine {

Node& buildRenderStage(Node& root, std::int32_t width, std::int32_t height) {
    Ref<RenderTarget> target = make<RenderTarget>(width, height);
    // The world is dereferenced without a check, so `root` must already belong to one when this is
    // called.
    World& world = *root.world();
    world.create("Camera", &root).add<ViewCamera>().target = std::move(target);
    return world.create("go", &root);
}

const HostType& ViewCamera::staticType() {
    static const HostType type =
        describe<ViewCamera>(u"Engine", u"ViewCamera", [](TypeBuilder<ViewCamera>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .field(u"targetTexture", &ViewCamera::target)
                .field(u"orthographic", &ViewCamera::orthographic)
                .field(u"orthographicSize", &ViewCamera::orthographicSize)
                .field(u"fieldOfView", &ViewCamera::fieldOfView)
                .field(u"depth", &ViewCamera::depth);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ViewCamera::staticType())

}  // namespace zoka::engine
