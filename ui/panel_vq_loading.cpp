/*
 * Runs one shared loading overlay whose progress lives in static members, so callers can raise the
 * limit without holding the overlay. `ShowLoading` makes or reuses it and resets the progress,
 * `setLoadingStepIn` raises the limit, and `onLateFrame` moves the bar until it is full enough to
 * hide. Being disabled makes the overlay draw the background for its next show.
 */
#include "ui/panel_vq_loading.h"

#include <algorithm>
#include <cstdio>

#include "assets/images.h"
#include "assets/texture_widget_view.h"
#include "core/binder.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/random_source.h"
#include "ui/template_copy.h"

namespace zoka {
namespace {

// Keeps the bar from jumping after a long frame: one of 0.5 seconds counts as 0.05.
constexpr float kMaxFrameTime = 0.05f;
// Each step covers only a share of the remaining way, so the bar would creep towards 1 for long;
// this value counts as full.
constexpr float kDone = 0.99f;

}  // namespace

void PanelVQLoading::remapRefs(const engine::CloneMap& map) {
    texBg = map.map(texBg);
    processBarFront = map.map(processBarFront);
}

PanelVQLoading* PanelVQLoading::live() {
    return mSelfInstance && mSelfInstance->alive() ? mSelfInstance.get() : nullptr;
}

void PanelVQLoading::ShowLoading() {
    if (!live()) {
        // Lets go of a destroyed overlay first, so a failed copy leaves no reference behind.
        mSelfInstance = nullptr;
        engine::Node* go = ui::copyTemplate("Prefab/UI/PanelVQLoading",
                                            engine::Float3{0.0f, 0.0f, -5.0f}, nullptr);
        if (!go) return;
        go->setLocalPosition(engine::Float3{0.0f, 0.0f, -1.1f});
        mSelfInstance = Ref<PanelVQLoading>(go->attachment<PanelVQLoading>());
        if (!mSelfInstance) return;
    }
    // Also runs for an overlay that is already showing. `speed` returns to 1 too, so a caller who
    // wants another speed sets it after this call.
    loadingStep = 0.0f;
    loadingStepLimit = 0.0f;
    speed = 1.0f;
    if (mSelfInstance->processBarFront) mSelfInstance->processBarFront->setFillAmount(0.0f);
    mSelfInstance->node()->setActive(true);
}

// Leaves the progress values alone, unlike `hide`; the next `ShowLoading` resets them.
void PanelVQLoading::HideLoading() {
    if (PanelVQLoading* self = live()) self->node()->setActive(false);
}

void PanelVQLoading::ForceChangeBg() {
    if (PanelVQLoading* self = live()) self->changeBg();
}

// `v` is added to the limit: from 0.3, a call with 0.5 gives 0.8 and a second one gives 1. There
// is no lower bound, and a limit pushed below the shown progress makes `onLateFrame` hide the
// overlay.
void PanelVQLoading::setLoadingStepIn(float v) {
    loadingStepLimit = std::min(loadingStepLimit + v, 1.0f);
}

std::u16string PanelVQLoading::strPercent() {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f/%.2f", static_cast<double>(loadingStep),
                  static_cast<double>(loadingStepLimit));
    return utf8ToUtf16(text);
}

bool PanelVQLoading::activeSelf() {
    const PanelVQLoading* self = live();
    return self && self->node()->activeOwn();
}

void PanelVQLoading::hide() {
    node()->setActive(false);
    loadingStep = 0.0f;
    loadingStepLimit = 0.0f;
    if (processBarFront) processBarFront->setFillAmount(0.0f);
}

void PanelVQLoading::onLateFrame() {
    if (loadingStep > loadingStepLimit) {
        hide();
        return;
    }
    const float dt = static_cast<float>(engine::Engine::running().clock().deltaTime());
    // With a frame of 0.02, speed 1, progress 0.5 and limit 1, the bar moves by 0.01 to 0.51. The
    // upper bound of 1 keeps a high speed from carrying the bar past its limit.
    const float c = std::clamp(std::min(dt, kMaxFrameTime) * speed, 0.0f, 1.0f);
    loadingStep += (loadingStepLimit - loadingStep) * c;
    if (processBarFront) processBarFront->setFillAmount(loadingStep);
    // A limit below 0.99 holds the overlay open until a caller raises it or hides the overlay.
    if (loadingStep >= kDone) hide();
}

void PanelVQLoading::onDisable() {
    changeBg();
}

void PanelVQLoading::loadContentPicture(engine::ui::TextureWidget& tex, std::string_view path,
                                        std::string_view fileName) {
    assets::ImageRequest request;
    request.path = path;
    request.fileName = fileName;
    assets::LoadImage(assets::TextureWidgetView::of(tex), request);
}

void PanelVQLoading::changeBg() {
    engine::RandomSource& random = engine::randomSource();
    // Draws again until the number differs from the last one, which needs `kBackgrounds` to be
    // above 1 for the loop to end. The initial -1 equals no drawn number, so the first draw
    // stands.
    std::int32_t index = random.range(0, kBackgrounds);
    while (index == lastRandomIndex) index = random.range(0, kBackgrounds);
    lastRandomIndex = index;
    if (loadPicture && texBg && texBg->alive())
        loadPicture(*texBg, "Login", "LoginBg" + std::to_string(index) + ".jpg");
}

const HostType& PanelVQLoading::staticType() {
    using P = PanelVQLoading;
    static const HostType type = describe<P>(u"", u"PanelVQLoading", [](TypeBuilder<P>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .field(u"texBg", &P::texBg)
            .field(u"processBarFront", &P::processBarFront)
            .staticField(u"loadingStep", &P::loadingStep)
            .staticField(u"loadingStepLimit", &P::loadingStepLimit)
            .staticField(u"speed", &P::speed)
            .staticField(u"lastRandomIndex", &P::lastRandomIndex)
            .staticMethod(u"ShowLoading", &P::ShowLoading)
            .staticMethod(u"HideLoading", &P::HideLoading)
            .staticMethod(u"ForceChangeBg", &P::ForceChangeBg)
            .staticMethod(u"set_loadingStepIn", &P::setLoadingStepIn)
            .staticProperty(u"strPercent", &P::strPercent)
            .staticProperty(u"activeSelf", &P::activeSelf);
    });
    return type;
}

}  // namespace zoka
