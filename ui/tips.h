#pragma once
// Floating texts and tips made from their templates: `OneShowText` (a text
// that plays a clip of its template and goes at the clip's end event),
// `OneTipsBox` (a tip whose two backgrounds grow with its lines, gone after
// 3.1 s) and `OneTipsTop` (a top-bar tip, gone after its clip "OneTipsTop").
// A made object without its behaviour, clip player or clip logs a warning,
// is queued for destruction and gives none.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/ui/widget.h"

namespace zoka {

class OneShowText final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneShowText)

public:
    OneShowText() = default;
    OneShowText(const OneShowText& other) : engine::Behaviour(other), Text(other.Text) {}
    Ref<engine::Attachment> clone() const override { return make<OneShowText>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::ui::Label> Text;

    // From "Prefab/UI/OneShowText" under `parent` at local `pos`; shows
    // `strText` as given and plays the clip `ani`.
    static OneShowText* NewInstance(engine::Node* parent, const engine::Float3& pos,
                                    std::u16string_view strText, std::string_view ani);
    // The clip's end event.
    void OnAniEnd();
    const engine::BehaviourTable& table() const override;
};

class OneTipsBox final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneTipsBox)

public:
    OneTipsBox() = default;
    OneTipsBox(const OneTipsBox& other)
        : engine::Behaviour(other), labelTips(other.labelTips), bg(other.bg), bg2(other.bg2) {}
    Ref<engine::Attachment> clone() const override { return make<OneTipsBox>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::ui::Label> labelTips;
    // The two background layers; each carries a UI texture.
    Ref<engine::Node> bg;
    Ref<engine::Node> bg2;

    static constexpr std::int32_t kBaseHeight = 96;
    static constexpr float kLife = 3.1f;
    // The backgrounds' height for a printed height and font size: 96 up to
    // two lines, 30 more for each further line, truncated. A font size of
    // 0 or less counts as 96, and the ratio is held to 0..65536 so the
    // height stays an integer.
    static std::int32_t backgroundHeight(std::int32_t printedHeight, std::int32_t fontSize);

    // From "Prefab/UI/OneTipsBox" under `parent`, the text after the text rule.
    static OneTipsBox* NewInstance(engine::Node* parent, std::u16string_view strTips);
    void onStart() override;
};

class OneTipsTop final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneTipsTop)

public:
    OneTipsTop() = default;
    OneTipsTop(const OneTipsTop& other) : engine::Behaviour(other), labelTips(other.labelTips) {}
    Ref<engine::Attachment> clone() const override { return make<OneTipsTop>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::ui::Label> labelTips;

    static OneTipsTop* NewInstance(engine::Node* parent, std::u16string_view strTips);
    // Queued for destruction after the length of its clip "OneTipsTop" (at
    // once without one).
    void onStart() override;
};

}  // namespace zoka
