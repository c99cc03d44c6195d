/*
 * Makes short-lived texts and tips by copying a template, checking that the copy carries what it
 * needs, filling its label and handing back its behaviour. Each kind ends itself through
 * `Main::DestoryDelay`: the tips set their delay in `onStart`, while the floating text waits for
 * the message `OnAniEnd`. A copy that fails its checks goes through `refused`, so callers must
 * expect null. The `staticType` functions at the end describe the types to scripts.
 */
#include "ui/tips.h"

#include <algorithm>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/animation.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "ui/dialog_text.h"
#include "ui/template_copy.h"

namespace zoka {
namespace {

using engine::Float3;
using engine::Node;
using engine::ui::Label;

constexpr Float3 kZero{0.0f, 0.0f, 0.0f};
constexpr Float3 kOne{1.0f, 1.0f, 1.0f};
// At this ratio the background comes to 96 + 30 * 65534 = 1966116, well inside int32, so the cast
// in `backgroundHeight` cannot overflow.
constexpr double kMaxRatio = 65536.0;

// A copy under `parent` at local zero and scale one.
Node* placed(std::string_view path, const Float3& worldPosition, Node* parent) {
    // The world position serves the instantiation alone: the local zero set below replaces it, so
    // the tips' z of 5 does not last.
    Node* go = ui::copyTemplate(path, worldPosition, parent);
    if (!go) return nullptr;
    go->setLocalPosition(kZero);
    go->setLocalScale(kOne);
    return go;
}

// Warns, queues the copy for destruction and gives none.
template <class T>
T* refused(Node* go, std::string_view warning) {
    // `go` is null when the template gave no copy, and is then passed on as it is.
    Logger::LogWarning(warning);
    Main::DestoryDelay(go, 0.0f);
    return nullptr;
}

void show(const Ref<Label>& label, std::u16string text) {
    if (label && label->alive()) label->setText(std::move(text));
}

void setHeight(const Ref<Node>& go, std::int32_t height) {
    if (!go || !go->alive()) return;
    if (auto* tex = go->attachment<engine::ui::TextureWidget>()) tex->setHeight(height);
}

}  // namespace

// ---- OneShowText --------------------------------------------------------------------------------

void OneShowText::remapRefs(const engine::CloneMap& map) {
    // The copy constructor takes over the source's label reference; swapping it through the map
    // lets a clone write to its own label.
    Text = map.map(Text);
}

OneShowText* OneShowText::NewInstance(Node* parent, const Float3& pos, std::u16string_view strText,
                                      std::string_view ani) {
    Node* go = ui::copyTemplate("Prefab/UI/OneShowText", kZero, parent);
    if (!go) return refused<OneShowText>(go, "OneShowText:NewInstance faild,create faild");
    go->setLocalPosition(pos);
    go->setLocalScale(kOne);
    auto* self = go->attachment<OneShowText>();
    if (!self) return refused<OneShowText>(go, "OneShowText:NewInstance faild,create faild");
    auto* player = go->attachment<engine::ClipPlayer>();
    if (!player) return refused<OneShowText>(go, "OneShowText:NewInstance faild,animation == null");
    // Checked before the text is set or anything plays, because the text is removed by the clip's
    // end event and would have none without the clip.
    if (!player->state(ani))
        return refused<OneShowText>(
            go, "OneShowText:NewInstance faild,not contain ani " + std::string(ani));
    show(self->Text, std::u16string(strText));
    player->play(ani);
    return self;
}

void OneShowText::OnAniEnd() {
    Main::DestoryDelay(node(), 0.0f);
}

const engine::BehaviourTable& OneShowText::table() const {
    // Binds the message name to the method, so renaming the string here means renaming the clip's
    // event too. Built on the first call and kept.
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<OneShowText>()
                                                .message("OnAniEnd", &OneShowText::OnAniEnd)
                                                .build();
    return t;
}

// ---- OneTipsBox ---------------------------------------------------------------------------------

void OneTipsBox::remapRefs(const engine::CloneMap& map) {
    labelTips = map.map(labelTips);
    bg = Ref<Node>(map.node(bg.get()));
    bg2 = Ref<Node>(map.node(bg2.get()));
}

std::int32_t OneTipsBox::backgroundHeight(std::int32_t printedHeight, std::int32_t fontSize) {
    const float size = fontSize > 0 ? static_cast<float>(fontSize) : kBaseHeight;
    // A negative height clamps to 0 and so gives the base height. With 75 over a font size of 30
    // the ratio is 2.5, and 96 + 30 * 0.5 = 111.
    const double ratio =
        std::clamp(static_cast<double>(static_cast<float>(printedHeight) / size), 0.0, kMaxRatio);
    if (ratio <= 2.0) return kBaseHeight;
    return static_cast<std::int32_t>(kBaseHeight + 30.0 * (ratio - 2.0));
}

OneTipsBox* OneTipsBox::NewInstance(Node* parent, std::u16string_view strTips) {
    Node* go = placed("Prefab/UI/OneTipsBox", Float3{0.0f, 0.0f, 5.0f}, parent);
    auto* self = go ? go->attachment<OneTipsBox>() : nullptr;
    if (!self) return refused<OneTipsBox>(go, "OneTipsBox==null");
    show(self->labelTips, ui::localised(strTips));
    if (self->labelTips && self->labelTips->alive()) {
        // Read after `show`, so that the height is that of the localised text just set; both
        // layers get the same value.
        const std::int32_t height =
            backgroundHeight(self->labelTips->printedHeight(), self->labelTips->fontSize());
        setHeight(self->bg, height);
        setHeight(self->bg2, height);
    }
    return self;
}

void OneTipsBox::onStart() {
    Main::DestoryDelay(node(), kLife);
}

// ---- OneTipsTop ---------------------------------------------------------------------------------

void OneTipsTop::remapRefs(const engine::CloneMap& map) {
    labelTips = map.map(labelTips);
}

OneTipsTop* OneTipsTop::NewInstance(Node* parent, std::u16string_view strTips) {
    Node* go = placed("Prefab/UI/OneTipsTop", Float3{0.0f, 0.0f, 5.0f}, parent);
    auto* self = go ? go->attachment<OneTipsTop>() : nullptr;
    if (!self) return refused<OneTipsTop>(go, "OneTipsTop==null");
    show(self->labelTips, ui::localised(strTips));
    return self;
}

void OneTipsTop::onStart() {
    float life = 0.0f;
    // `life` stays 0 unless both the player and the clip are found. The delay counts from the
    // start of the behaviour.
    if (auto* player = node()->attachment<engine::ClipPlayer>())
        if (auto* clip = player->state("OneTipsTop")) life = clip->length();
    Main::DestoryDelay(node(), life);
}

// ---- What scripts see ---------------------------------------------------------------------------

namespace {
using Text = const Ref<String>&;
// The view borrows the string's characters, so the string must outlive its use; null reads as
// empty text.
std::u16string_view t(Text s) {
    return s ? s->view() : std::u16string_view();
}
}  // namespace

const HostType& OneShowText::staticType() {
    static const HostType type =
        describe<OneShowText>(u"", u"OneShowText", [](TypeBuilder<OneShowText>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"Text", &OneShowText::Text);
        });
    return type;
}

const HostType& OneTipsBox::staticType() {
    static const HostType type =
        describe<OneTipsBox>(u"", u"OneTipsBox", [](TypeBuilder<OneTipsBox>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"labelTips", &OneTipsBox::labelTips)
                .field(u"bg", &OneTipsBox::bg)
                .field(u"bg2", &OneTipsBox::bg2)
                .staticMethod(u"NewInstance", [](Node* parent, Text text) {
                    // A refused tip comes back as null and reaches the script as an empty `Ref`.
                    return Ref<OneTipsBox>(OneTipsBox::NewInstance(parent, t(text)));
                });
        });
    return type;
}

const HostType& OneTipsTop::staticType() {
    static const HostType type =
        describe<OneTipsTop>(u"", u"OneTipsTop", [](TypeBuilder<OneTipsTop>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"labelTips", &OneTipsTop::labelTips)
                .staticMethod(u"NewInstance", [](Node* parent, Text text) {
                    return Ref<OneTipsTop>(OneTipsTop::NewInstance(parent, t(text)));
                });
        });
    return type;
}

}  // namespace zoka

// Goes through the same function-local statics as later calls, so each description is built once,
// whichever call comes first.
ZOKA_DESCRIBE_AT_START(zoka::OneTipsBox::staticType())
ZOKA_DESCRIBE_AT_START(zoka::OneTipsTop::staticType())
