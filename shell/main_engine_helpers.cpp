// Main's helpers for scripts that reach the engine: the full-screen movie,
// positions between interface objects, the pop-up scale tweens, the pointer
// in design units and the runtime permissions, with their binding.

#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "engine/screen.h"
#include "engine/ui/stock_tweens.h"
#include "engine/vectors.h"
#include "shell/main.h"

namespace zoka {
namespace {

// The design the interface is laid out for.
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;

// A destroyed object kept by a script is a null reference, as for its members.
const engine::Node& live(const engine::Node& node) {
    if (!node.alive())
        throwError(ErrorKind::NullReference, utf8ToUtf16(engine::msg::kNodeDestroyed));
    return node;
}

// The point of `node`'s local position in the space above it.
engine::Float3 placeAbove(const engine::Node& node) {
    const engine::Node* parent = node.parent();
    return parent ? parent->localToWorld(node.localPosition()) : node.localPosition();
}

// (pointer - half the screen, the half a whole number) / scale.
float fromCentre(float pointer, std::int32_t size, float scale) {
    return (pointer - static_cast<float>(size / 2)) / scale;
}

}  // namespace

float Main::sScaleX = static_cast<float>(engine::screen().width()) / kDesignWidth;
float Main::sScaleY = static_cast<float>(engine::screen().height()) / kDesignHeight;

void Main::PlayMovie(std::u16string_view fileName) {
    engine::requireMainThread();
    engine::screen().playFullScreenMovie(std::u16string(fileName) + u".mp4",
                                         engine::Color(0.0f, 0.0f, 0.0f, 1.0f),
                                         engine::MovieControlMode::CancelOnInput);
}

engine::Float3 Main::ConvertPosition(const engine::Node& from, const engine::Node& to) {
    engine::requireMainThread();
    const engine::Float3 world = placeAbove(live(from));
    const engine::Node* parent = live(to).parent();
    return parent ? parent->worldToLocal(world) : world;
}

void Main::PopScale(engine::Node& go, float inTime, float outTime) {
    engine::requireMainThread();
    using engine::ui::ScaleTween;
    using engine::ui::Tween;
    auto& grow = go.add<ScaleTween>();
    grow.from = {0.1f, 0.1f, 1.0f};
    grow.to = {1.1f, 1.1f, 1.0f};
    grow.duration = inTime;
    grow.method = Tween::Method::EaseIn;
    grow.resetToBeginning();
    grow.playForward();
    auto& settle = go.add<ScaleTween>();
    settle.from = {1.1f, 1.1f, 1.0f};
    settle.to = {1.0f, 1.0f, 1.0f};
    settle.duration = outTime;
    settle.delay = inTime;
    settle.method = Tween::Method::EaseOut;
    settle.playForward();
}

float Main::GetMouseX() {
    engine::requireMainThread();
    const std::int32_t width = engine::screen().width();
    sScaleX = static_cast<float>(width) / kDesignWidth;
    return fromCentre(engine::input().pointerPosition().x, width, sScaleX);
}

float Main::GetMouseY() {
    engine::requireMainThread();
    const std::int32_t height = engine::screen().height();
    sScaleY = static_cast<float>(height) / kDesignHeight;
    return fromCentre(engine::input().pointerPosition().y, height, sScaleY);
}

bool Main::HasUserAuthorizedPermission(std::u16string_view permission) {
    return engine::Engine::running().permissions().hasUserAuthorized(utf16ToUtf8(permission));
}

void Main::RequestUserPermission(std::u16string_view permission) {
    // No object listens: the answer only records a grant.
    engine::Engine::running().permissions().request(utf16ToUtf8(permission), {});
}

void Main::bindEngineHelpers(TypeBuilder<Main>& b) {
    using engine::Node;
    using Text = const Ref<String>&;
    auto text = [](Text s) { return s ? s->view() : std::u16string_view(); };
    b.staticMethod(u"PlayMovie", [text](Text fileName) { Main::PlayMovie(text(fileName)); })
        .arg(u"fileName")
        .staticMethod(u"ConvertPosition",
                      [](const Node& from, const Node& to) {
                          const engine::Float3 p = Main::ConvertPosition(from, to);
                          return make<engine::Vector3>(p.x, p.y, p.z);
                      })
        .args(u"from", u"to")
        .staticMethod(u"PopScale", &Main::PopScale)
        .args(u"go", u"inTime", u"outTime")
        .staticMethod(u"GetMouseX", &Main::GetMouseX)
        .staticMethod(u"GetMouseY", &Main::GetMouseY)
        .staticField(u"sScaleX", &Main::sScaleX)
        .staticField(u"sScaleY", &Main::sScaleY)
        .staticMethod(u"HasUserAuthorizedPermission",
                      [text](Text p) { return Main::HasUserAuthorizedPermission(text(p)); })
        .staticMethod(u"RequestUserPermission",
                      [text](Text p) { Main::RequestUserPermission(text(p)); });
}

}  // namespace zoka
