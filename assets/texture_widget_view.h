#pragma once
// The toolkit's texture widget as a picture view: what the image routine
// shows goes on the widget through a new material of the look's shader.
// One view stands for one widget while any routine holds it, so that only
// the latest request of the widget shows its picture.
//
// Showing a look:
//   1. A texture of the widget whose name begins with "__" (made from file
//      or network bytes for it) is destroyed, unless the look only lets it
//      go; the widget's texture is cleared.
//   2. The shader is found by name, else by the fallback name; with neither
//      the widget keeps no material (a warning) and still takes the texture.
//   3. The material carries the picture as its main texture, with the
//      look's offset and scale, and the mask as "_Mask", renamed to the
//      mask's name.
//   4. The widget takes the material, the texture and the UV rectangle.

#include <memory>

#include "assets/images.h"
#include "engine/ui/widget.h"

namespace zoka::assets {

class TextureWidgetView final : public ImageView {
public:
    // The view of `widget`: the one a running routine holds, else a new one.
    static std::shared_ptr<TextureWidgetView> of(engine::ui::TextureWidget& widget);

    explicit TextureWidgetView(engine::ui::TextureWidget& widget) : widget_(&widget) {}
    engine::Node* node() override;
    void show(ImageLook look) override;

private:
    Ref<engine::ui::TextureWidget> widget_;
};

}  // namespace zoka::assets
