/*
 * Widens a node to cover a landscape screen wider than its picture, and shifts a node sideways on
 * a notched phone. Both act from onStart; the widening moves to a routine, one look a frame, while
 * the screen is portrait or the widget's picture is still missing. Both change the node's current
 * scale or position by a relative amount, so running either twice would add up. The notch answer
 * is kept in a static field that all instances share.
 */
#include "assets/screen_fit.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/screen.h"
#include "engine/texture.h"
#include "engine/ui/widget.h"

namespace zoka {

using engine::ui::TextureWidget;

namespace {

bool landscape() {
    return engine::screen().width() >= engine::screen().height();
}

// The picture of the widget, when both exist.
const engine::TextureBase* pictureOf(const TextureWidget* w) {
    return w ? w->mainTexture().get() : nullptr;
}

}  // namespace

// ---- PanelFixFullSrceen ----------------------------------------------------------

void PanelFixFullSrceen::onStart() {
    const auto* widget = node()->attachment<TextureWidget>();
    // A widget without its picture has to wait, since the aspect is not known yet; a node with no
    // widget at all goes on with the default aspect.
    if (landscape() && (!widget || pictureOf(widget)))
        adjust();
    else
        startRoutine(waitAndAdjust());
}

engine::Routine PanelFixFullSrceen::waitAndAdjust() {
    while (!landscape()) co_await engine::wait::frame();
    // Only the looks for the picture are counted, not the wait for landscape. The 300th look
    // without a picture ends the routine, after 299 waited frames, and the scale stays as it was.
    for (int look = 1;; ++look) {
        const auto* widget = node()->attachment<TextureWidget>();
        if (!widget || pictureOf(widget)) break;
        if (look == kMaxLooks) co_return;
        co_await engine::wait::frame();
    }
    adjust();
}

void PanelFixFullSrceen::adjust() {
    const engine::TextureBase* picture = pictureOf(node()->attachment<TextureWidget>());
    const float aspect =
        picture ? static_cast<float>(picture->width()) / static_cast<float>(picture->height())
                : kDefaultAspect;
    const float screenAspect = static_cast<float>(engine::screen().width()) /
                               static_cast<float>(engine::screen().height());
    // A narrower screen leaves the scale alone. At 2400 x 1080 without a picture, 2.222 / 1.78125
    // multiplies x by about 1.248.
    if (screenAspect < aspect) return;
    engine::Float3 scale = node()->localScale();
    scale.x *= screenAspect / aspect;
    node()->setLocalScale(scale);
}

// ---- PanelOffsetIphoneX ----------------------------------------------------------

bool PanelOffsetIphoneX::isLiuHai() {
    if (mIsLiuHai < 0) {
        // Set before the call, so that a throw leaves 0 and the phone is not asked again.
        mIsLiuHai = 0;
        try {
            engine::PhoneBridge& phone = engine::Engine::running().phone();
            engine::NativeObject activity = phone.staticField(engine::PhoneBridge::kPlayerClass,
                                                              engine::PhoneBridge::kActivityField);
            if (activity.callBool("IsLiuHai")) mIsLiuHai = 1;
        } catch (...) {
            // No activity, no such method or a failing call: no notch.
        }
    }
    return mIsLiuHai > 0;
}

void PanelOffsetIphoneX::onStart() {
    if (!isLiuHai()) return;
    engine::Float3 p = node()->localPosition();
    p.x += isLeft ? fOffset : -fOffset;
    node()->setLocalPosition(p);
}

// ---- Bindings (none of them is seen by scripts) ----------------------------------

const HostType& PanelFixFullSrceen::staticType() {
    static const HostType type = describe<PanelFixFullSrceen>(
        u"", u"PanelFixFullSrceen",
        [](TypeBuilder<PanelFixFullSrceen>& b) { b.base<engine::Behaviour>(); });
    return type;
}

const HostType& PanelOffsetIphoneX::staticType() {
    static const HostType type = describe<PanelOffsetIphoneX>(
        u"", u"PanelOffsetIphoneX",
        [](TypeBuilder<PanelOffsetIphoneX>& b) { b.base<engine::Behaviour>(); });
    return type;
}

const HostType& PanelOffSetEqualScale::staticType() {
    static const HostType type = describe<PanelOffSetEqualScale>(
        u"", u"PanelOffSetEqualScale",
        [](TypeBuilder<PanelOffSetEqualScale>& b) { b.base<engine::Behaviour>(); });
    return type;
}

}  // namespace zoka
