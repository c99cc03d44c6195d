// The loading screen's partner showcase: the texts and quality badge of one
// partner row of "ST_LodingChar" (key: the partner id + 1000), a new
// partner drawn every 10 s of game time.

#include "core/utf.h"
#include "engine/random_source.h"
#include "login/login_requests.h"
#include "login/panel_download_and_loading.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

constexpr std::u16string_view kTable = u"ST_LodingChar";
constexpr char16_t kMiddleDot = u'\u00B7';
constexpr std::int32_t kWaitingPartner = 15;

std::u16string decimal(std::int64_t n) {
    return utf8ToUtf16(std::to_string(n));
}

void setText(const Ref<engine::ui::Label>& label, std::u16string text) {
    if (label) label->setText(std::move(text));
}

std::u16string namePart(std::u16string_view name, std::size_t index) {
    const std::vector<std::u16string> parts = GlobalData::GlobalSplit(name, kMiddleDot);
    return parts.size() == 2 ? parts[index] : std::u16string(name);
}

std::u16string loadActorText() {
    return std::u16string(u"is loadActor finish:") +
           (PatchState::bWaitLoadActor ? u"True" : u"False");
}

}  // namespace

std::u16string PanelDownloadAndLoading::SetPartnerNameAbbreviation(std::u16string_view name) {
    return namePart(name, 0);
}

std::u16string PanelDownloadAndLoading::GetPartnerNameAbbreviationRight(std::u16string_view name) {
    return namePart(name, 1);
}

void PanelDownloadAndLoading::SetLabelStyleWithTuJianType(std::int32_t, engine::ui::Label* l1,
                                                          engine::ui::Label* l2) {
    const engine::Color effect(0.59607846f, 0.2509804f, 0.0f, 1.0f);
    if (l1) {
        l1->setColor(engine::Color(0.99607843f, 0.99607843f, 0.99607843f, 1.0f));
        l1->setEffectColor(effect);
    }
    if (l2) {
        l2->setColor(engine::Color(1.0f, 0.94509804f, 0.69803923f, 1.0f));
        l2->setEffectColor(effect);
    }
}

void PanelDownloadAndLoading::FillPartner(bool first) {
    GlobalData& store = *Main::globalData();
    if (first) {
        if (charActor) GlobalData::ClearChildren(*charActor);
        if (!PatchState::bWaitLoadActor) charid = kWaitingPartner;
    }
    const std::u16string key = decimal(charid + 1000);
    const auto text = [&](std::u16string_view column) {
        return store.GetCsvString(kTable, key, column);
    };
    const std::u16string name = text(u"name");
    // 1.
    setText(charNameL, GetPartnerNameAbbreviationRight(name));
    setText(charQianZhui,
            store.GetLocalString(u"MSG_PARTNER_JINJIE_DUAN_" +
                                 decimal(store.GetCsvInt(kTable, key, u"shengXing"))));
    setText(charNameR, name);
    setText(charLove, text(u"Love"));
    setText(charCharacter, text(u"Character"));
    setText(charIntro, text(u"CharIntro"));
    // 2.
    const std::int32_t tujianType = store.GetCsvInt(kTable, key, u"tujianType");
    const std::int32_t shown = first && tujianType >= 4 ? 3 : tujianType;
    if (spriteCharQuality) spriteCharQuality->setSpriteName(u"Quality" + decimal(shown));
    if (spriteCharQualityBg) {
        spriteCharQualityBg->setSpriteName(u"QualityBg" + decimal(tujianType));
        spriteCharQualityBg->node()->setActive(true);
    }
    // 3.
    SetLabelStyleWithTuJianType(tujianType, charNameL.get(), charQianZhui.get());
    SetLabelStyleWithTuJianType(tujianType, charNameR.get(), nullptr);
}

engine::Routine PanelDownloadAndLoading::CorUpdate() {
    for (;;) {
        co_await engine::wait::seconds(kShowcaseSeconds);
        Logger::LogWarning(loadActorText());
        charid = kPartnerIds[engine::randomSource().range(
            0, static_cast<std::int32_t>(std::size(kPartnerIds)))];
        Logger::LogWarning(u"loding show charid:" + decimal(charid));
        FillPartner(false);
    }
}

}  // namespace zoka::login
