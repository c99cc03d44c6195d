/*
 * Runs five independent behaviours that change what is drawn or how fast time passes: a blurred
 * screen picture that fades in, a clip rectangle fed to materials, an animation driven by real
 * time, a timetable of time scales and a thrown-object path. The engine enters through the
 * lifecycle methods; three of the behaviours start routines there that go on across frames, the
 * other two advance in `onFrame`. What they have in common is the engine clock, whose time scale
 * one of them sets. The host types come last, and only the path behaviour shows its fields to
 * scripts.
 */
#include "assets/screen_effects.h"

#include <algorithm>
#include <array>

#include "assets/presentation_messages.h"
#include "assets/vector_boxing.h"
#include "core/binder.h"
#include "core/exception.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "shell/logger.h"

namespace zoka {

using engine::Color;
using engine::Node;
using engine::Texture2;

namespace {

engine::Engine& running() {
    return engine::Engine::running();
}

// The text follows the node's name directly, so a message has to bring its own separator. The log
// function is a parameter so that errors and warnings share this code.
void logWithName(void (*log)(std::string_view), const Node& n, std::string_view text) {
    std::string line = n.name();
    line += text;
    log(line);
}

Color scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

void addTo(Color& sum, const Color& c) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    sum.a += c.a;
}

struct Neighbour {
    int dx, dy;
    float weight;
};
constexpr float kCentreWeight = 0.18f;
// With the centre's 0.18 the weights add up to 1: 2 x 0.15 + 2 x 0.12 + 2 x 0.09 + 2 x 0.05 =
// 0.82. A pixel whose neighbours are all inside the picture and of its own colour therefore keeps
// that colour. Whoever changes one weight must balance it with another.
constexpr std::array<Neighbour, 8> kNeighbours = {{
    {-1, 0, 0.15f},
    {1, 0, 0.15f},
    {0, -1, 0.12f},
    {0, 1, 0.12f},
    {-1, 1, 0.09f},
    {1, 1, 0.09f},
    {-1, -1, 0.05f},
    {1, -1, 0.05f},
}};

}  // namespace

// ---- GaussianBlur ----------------------------------------------------------------

const engine::BehaviourTable& GaussianBlur::table() const {
    // `startRoutineByName` needs the name given here, so the text must match the one used in
    // `onEnable`.
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<GaussianBlur>()
                                                .include(Behaviour::table())
                                                .routine("CorFadeIn", &GaussianBlur::CorFadeIn)
                                                .build();
    return t;
}

void GaussianBlur::onEnable() {
    startRoutineByName("CorFadeIn");
}

// Copies the whole screen as it stands at the moment of the call. `CorFadeIn` therefore waits for
// the end of the frame before calling it.
Ref<Texture2> GaussianBlur::GetTexture() {
    const std::int32_t w = engine::screen().width(), h = engine::screen().height();
    auto shot = make<Texture2>(w, h, engine::TextureFormat::RGB24);
    shot->readScreen(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    shot->apply();
    return shot;
}

// Shrinks by picking every `scale`-th pixel, without averaging. Sizes are divided as integers:
// 1280 x 721 with scale 4 gives 320 x 180, and the last row read is 4 x 179 = 716, so reads stay
// inside the source. A scale larger than a side gives that side length 0.
Ref<Texture2> GaussianBlur::ScaleTexture(const Texture2& source, std::int32_t scale) {
    // Zero would divide by zero below, and a negative scale would give negative sizes.
    if (scale < 1) throwOutOfRange(u"scale must be at least 1", u"scale", Var(scale));
    auto out = make<Texture2>(source.width() / scale, source.height() / scale, source.format());
    for (std::int32_t j = 0; j < out->height(); ++j)
        for (std::int32_t i = 0; i < out->width(); ++i)
            out->setPixel(i, j, source.pixel(scale * i, scale * j));
    out->apply();
    return out;
}

Ref<Texture2> GaussianBlur::BlurTexture(const Texture2& source) {
    const std::int32_t w = source.width(), h = source.height();
    // The result goes to a second texture, as writing into the source would feed blurred pixels
    // into the sums of their neighbours.
    auto out = make<Texture2>(w, h, source.format());
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const Color centre = scaled(source.pixel(x, y), kCentreWeight);
            Color sum = centre;
            for (const Neighbour& n : kNeighbours) {
                const std::int32_t nx = x + n.dx, ny = y + n.dy;
                const bool inside = nx >= 0 && nx < w && ny >= 0 && ny < h;
                addTo(sum, scaled(inside ? source.pixel(nx, ny) : centre, n.weight));
            }
            out->setPixel(x, y, sum);
        }
    }
    out->apply();
    return out;
}

// Starts afresh at each enabling: it drops the old widget and tween, takes the screen at the end
// of the frame, shows it through the blur shader at alpha 0 and fades it in a frame later.
engine::Routine GaussianBlur::CorFadeIn() {
    engine::World& world = *node()->world();
    if (auto* old = node()->attachment<engine::ui::TextureWidget>()) world.destroy(*old);
    if (auto* old = node()->attachment<engine::ui::AlphaTween>()) world.destroy(*old);
    co_await engine::wait::endOfFrame();

    // The old widget goes with the frame's destructions, after this step.
    auto& widget = node()->add<engine::ui::TextureWidget>();
    auto material = make<engine::Material>(engine::Shader::define(kCaptureShader));
    widget.setMaterial(material);
    // The picture is taken before the new widget has been drawn, so it cannot contain itself. The
    // blur shader replaces the capture shader only once the texture is set.
    material->setMainTexture(GetTexture());
    material->setShader(engine::Shader::define(kBlurShader));
    widget.setAlpha(0.0f);
    widget.markAsChanged();
    widget.setAutoResizeBoxCollider(true);
    // Both sides are cast first, because an integer division would turn 1280 / 720 into 1.
    const float aspect = static_cast<float>(engine::screen().width()) /
                         static_cast<float>(engine::screen().height());
    // The widget is sized for a height of 720 units plus one, and the width follows the screen's
    // aspect. A 1280 x 720 screen gives 1281 x 721.
    widget.setHeight(721);
    widget.setWidth(static_cast<std::int32_t>(aspect * 720.0f) + 1);
    widget.setEnabled(true);
    co_await engine::wait::frame();

    auto* fade = node()->attachment<engine::ui::AlphaTween>();
    if (!fade) fade = &node()->add<engine::ui::AlphaTween>();
    fade->method = engine::ui::Tween::Method::EaseOut;
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.5f;
    // The tween's values are set before it is rewound, and rewinding lets `playForward` run the
    // whole half second even if a tween was already there.
    fade->resetToBeginning();
    fade->playForward();
}

// ---- ClipPanelTest ---------------------------------------------------------------

void ClipPanelTest::onStart() {
    m_targetPanel = Ref<engine::ui::Panel>(node()->attachment<engine::ui::Panel>());
    if (!m_targetPanel) {
        logWithName(&Logger::LogError, *node(), assets::msg::kNoClipPanel);
    } else if (m_targetPanel->clipping == engine::ui::Panel::Clipping::SoftClip) {
        startRoutine(repeatClip());
    } else {
        logWithName(&Logger::LogError, *node(), assets::msg::kNoNeedToClip);
    }
}

// Has no end of its own. `ClipInterval` is read again in each round, so a changed value counts
// from the next wait.
engine::Routine ClipPanelTest::repeatClip() {
    for (;;) {
        Clip();
        co_await engine::wait::seconds(ClipInterval);
    }
}

// The region holds its centre in x, y and its size in z, w; the result holds two opposite corners
// in world space. Centre (10, 20) and size (200, 100) give the local corners (-90, -30) and (110,
// 70), which are then transformed. Without a panel the result is a default vector.
engine::Vector4 ClipPanelTest::CalcClipArea() const {
    const Node* panelNode = m_targetPanel ? m_targetPanel->node() : nullptr;
    if (!panelNode) return {};
    const engine::Vector4 r = m_targetPanel->finalClipRegion();
    const engine::Float3 low = panelNode->localToWorld({r.x - r.z / 2, r.y - r.w / 2, 0});
    const engine::Float3 high = panelNode->localToWorld({r.x + r.z / 2, r.y + r.w / 2, 0});
    return {low.x, low.y, high.x, high.y};
}

// Searches the descendants anew each time, so emitters and scrollers that were added or activated
// since the last round get the area too. Those without a renderer or material are skipped.
void ClipPanelTest::Clip() {
    const engine::Vector4 area = CalcClipArea();
    auto clip = [&](engine::Drawable* renderer) {
        if (!renderer) return;
        if (Ref<engine::Material> m = renderer->material()) m->setVector(kArea, area);
    };
    for (auto* p : node()->attachments<engine::ParticleEmitter>(engine::Search::ActiveDescendants))
        clip(p->renderer());
    for (auto* uv : node()->attachments<engine::UvScroll>(engine::Search::ActiveDescendants))
        clip(uv->renderer());
}

// ---- AnimationIgronTime ----------------------------------------------------------

void AnimationIgronTime::onStart() {
    auto* player = node()->attachment<engine::ClipPlayer>();
    if (!player || player->states().empty()) {
        logWithName(&Logger::LogWarning, *node(), assets::msg::kNoAnimation);
        return;
    }
    // `front()` relies on the check above that there is at least one state. The chosen name is
    // stored in the field.
    if (clipName.empty()) clipName = player->states().front()->name();
    startRoutine(PlayIgronAnimation(Ref<engine::ClipPlayer>(player), clipName, false));
}

// The player and the name are taken by value because the routine lives on after its caller has
// returned; references could dangle after the first wait.
engine::Routine AnimationIgronTime::PlayIgronAnimation(Ref<engine::ClipPlayer> ani,
                                                       std::string clipName, bool useTimeScale) {
    // The clip is started even with `useTimeScale`; in that case the player is simply left to run
    // by itself.
    if (!ani || !ani->play(clipName) || useTimeScale) co_return;
    const engine::Clock& clock = running().clock();
    double progress = 0.0, last = clock.realTimeSinceStart();
    for (;;) {
        co_await engine::wait::endOfFrame();
        // The player may have been destroyed during the wait, so it is checked and its state
        // looked up again in each round.
        engine::AnimClipState* state = ani->alive() ? ani->state(clipName) : nullptr;
        if (!state) co_return;
        const double now = clock.realTimeSinceStart();
        progress += now - last;
        last = now;
        const double length = state->length();
        // Normalized time is the share of the clip played: 0.5 s into a 2 s clip is 0.25. A clip
        // of length 0 stays at 0, which avoids the division.
        state->setNormalizedTime(length > 0 ? progress / length : 0.0);
        ani->sample();
        if (progress >= length) {
            if (state->wrap() != engine::ClipWrap::Loop) {
                co_await engine::wait::frame();
                co_return;
            }
            // A looping clip restarts at exactly 0 and the excess is dropped: with length 1 and
            // progress 1.03 the next round counts from 0, not from 0.03.
            progress = 0.0;
        }
    }
}

// ---- TimeScaleCtrl ---------------------------------------------------------------

void TimeScaleCtrl::Reset() {
    mDelta = 0.0f;
    // A negative `org` leaves the clock's scale as it is, as a negative `afterDestroy` does in
    // `onDestroy`.
    if (org >= 0) running().clock().setTimeScale(org);
    // Entry i of both lists makes one step, so the lengths must agree. If they differ, the earlier
    // timetable is kept, though the elapsed time is already back at 0.
    if (times.size() != scales.size()) {
        Logger::LogError(assets::msg::kTimeScaleLists);
        return;
    }
    mTimeScales.clear();
    for (std::size_t i = 0; i < times.size(); ++i) mTimeScales.push_back({times[i], scales[i]});
}

void TimeScaleCtrl::onWake() {
    // The flag decides between the two hooks: the timetable is loaded once on waking, or again at
    // each enabling.
    if (!resetWhileOnEnable) Reset();
}

void TimeScaleCtrl::onEnable() {
    if (resetWhileOnEnable) Reset();
}

void TimeScaleCtrl::onFrame() {
    if (mTimeScales.empty()) return;
    // Unscaled time is needed because this class changes the scale itself: after a step to scale
    // 0, scaled time would stand still and the next step would never come.
    mDelta += static_cast<float>(running().clock().unscaledDeltaTime());
    // Times count from the last `Reset`, not from the step before, and should ascend. Times 0.5
    // and 2 with scales 0.2 and 1 give slow motion from 0.5 s to 2 s. At most one step is taken
    // per frame.
    if (mDelta >= mTimeScales.front().fTime) {
        running().clock().setTimeScale(mTimeScales.front().fScale);
        mTimeScales.erase(mTimeScales.begin());
    }
}

void TimeScaleCtrl::onDestroy() {
    if (afterDestroy >= 0) running().clock().setTimeScale(afterDestroy);
}

// ---- ParabolaScript --------------------------------------------------------------

void ParabolaScript::onWake() {
    mStartPosition = node()->localPosition();
}

void ParabolaScript::onFrame() {
    const float dt = static_cast<float>(running().clock().deltaTime());
    // Stopping at `duration` holds the object at its end point from then on.
    mDeltaTime = std::min(mDeltaTime + dt * timeScale, duration);
    const float t = mDeltaTime;
    // The position is computed from the start and the total time, so no rounding error builds up
    // over frames. `g` is added, so falling needs a negative value: speed.y 10 and g -10 give a
    // height of 5 after 1 s and 0 after 2 s.
    node()->setLocalPosition({mStartPosition.x + speed.x * t,
                              mStartPosition.y + speed.y * t + g * t * t / 2.0f,
                              mStartPosition.z + speed.z * t});
}

// ---- Bindings --------------------------------------------------------------------

namespace {

// A behaviour that scripts do not see.
template <class T>
const HostType& plainBehaviourType(std::u16string_view name) {
    // Each `T` has its own static, described on the first call; a different `name` passed later
    // for the same `T` would have no effect.
    static const HostType type = describe<T>(
        u"", std::u16string(name), [](TypeBuilder<T>& b) { b.template base<engine::Behaviour>(); });
    return type;
}

}  // namespace

const HostType& GaussianBlur::staticType() {
    return plainBehaviourType<GaussianBlur>(u"GaussianBlur");
}

const HostType& ClipPanelTest::staticType() {
    return plainBehaviourType<ClipPanelTest>(u"ClipPanelTest");
}

const HostType& AnimationIgronTime::staticType() {
    return plainBehaviourType<AnimationIgronTime>(u"AnimationIgronTime");
}

const HostType& TimeScaleCtrl::staticType() {
    return plainBehaviourType<TimeScaleCtrl>(u"TimeScaleCtrl");
}

const HostType& ParabolaScript::staticType() {
    using P = ParabolaScript;
    static const HostType type = describe<P>(u"", u"ParabolaScript", [](TypeBuilder<P>& b) {
        // The two vectors go through properties because scripts see them as boxed `Vector3`
        // values. A setter copies the numbers, so changing the vector afterwards does not move the
        // object.
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .field(u"g", &P::g)
            .property(
                u"speed", [](const P& p) { return assets::boxed(p.speed); },
                [](P& p, const engine::Vector3& v) { p.speed = assets::unboxed(v); })
            .field(u"duration", &P::duration)
            .field(u"timeScale", &P::timeScale)
            .field(u"mDeltaTime", &P::mDeltaTime)
            .property(
                u"mStartPosition", [](const P& p) { return assets::boxed(p.mStartPosition); },
                [](P& p, const engine::Vector3& v) { p.mStartPosition = assets::unboxed(v); });
    });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::ParabolaScript::staticType())
