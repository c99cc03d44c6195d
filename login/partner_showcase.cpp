// The loading screen's partner showcase: the texts, quality badge and
// pictures of one partner row of "ST_LodingChar" (key: the partner id +
// 1000) with its recommended partners, a new partner drawn every 10 s of
// game time; and the partner drawings scripts place.

#include "assets/game_tweens.h"
#include "assets/images.h"
#include "assets/resource_manager.h"
#include "assets/texture_widget_view.h"
#include "core/utf.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/random_source.h"
#include "engine/render.h"
#include "engine/ui/stock_tweens.h"
#include "engine/world.h"
#include "login/login_requests.h"
#include "login/panel_download_and_loading.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

constexpr std::u16string_view kTable = u"ST_LodingChar";
constexpr char16_t kMiddleDot = u'\u00B7';
// Partner shown by the opening fill while the character list is not loaded yet; its row key is 15
// + 1000, so "1015".
constexpr std::int32_t kWaitingPartner = 15;
// Characters of a drawing's name kept for the second lookup in ShowPartnerDrawingByName, before
// ".P" is added.
constexpr std::size_t kDrawingPrefix = 11;
constexpr std::string_view kHeadPath = "CharHead";

std::u16string decimal(std::int64_t n) {
    return utf8ToUtf16(std::to_string(n));
}

void setText(const Ref<engine::ui::Label>& label, std::u16string text) {
    if (label) label->setText(std::move(text));
}

// The split counts when it gives exactly two parts: for "A·B" index 0 gives "A" and index 1 gives
// "B". A name of one part or of three comes back whole for either index, so callers need no check
// of their own.
std::u16string namePart(std::u16string_view name, std::size_t index) {
    const std::vector<std::u16string> parts = GlobalData::GlobalSplit(name, kMiddleDot);
    return parts.size() == 2 ? parts[index] : std::u16string(name);
}

// Switches the widget's parent node, so whatever else sits under that parent goes on or off with
// it. A null widget, or one without a parent, is passed over.
void setParentActive(const Ref<engine::ui::Widget>& w, bool on) {
    if (w && w->node()->parent()) w->node()->parent()->setActive(on);
}

// CorLoadList sets the flag once the last bundle of the character list is registered, so "True"
// means the loading is finished, not that something still waits.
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

// The type is not read: the colours are the same whatever its value. Either label may be null, and
// FillPartner passes null for the second one when it styles charNameR.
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

// Fills the widgets from the row of charid, which CorUpdate sets before it calls here. The opening
// fill (first) also clears the actor, may replace charid, limits the quality badge and fits the
// badge's size; later fills skip these steps.
void PanelDownloadAndLoading::FillPartner(bool first) {
    GlobalData& store = *Main::globalData();
    if (first) {
        if (charActor) GlobalData::ClearChildren(*charActor);
        // Has to come before the key is built, or the texts would come from the old partner's row.
        // Once the character list is loaded, charid keeps the value it has.
        if (!PatchState::bWaitLoadActor) charid = kWaitingPartner;
    }
    const std::u16string key = decimal(charid + 1000);
    const auto text = [&](std::u16string_view column) {
        return store.GetCsvString(kTable, key, column);
    };
    const std::u16string name = text(u"name");
    // 1.
    setText(charNameL, GetPartnerNameAbbreviationRight(name));
    // The number in shengXing completes the text key: 3 looks up "MSG_PARTNER_JINJIE_DUAN_3".
    setText(charQianZhui,
            store.GetLocalString(u"MSG_PARTNER_JINJIE_DUAN_" +
                                 decimal(store.GetCsvInt(kTable, key, u"shengXing"))));
    setText(charNameR, name);
    setText(charLove, text(u"Love"));
    setText(charCharacter, text(u"Character"));
    setText(charIntro, text(u"CharIntro"));
    // 2.
    const std::int32_t tujianType = store.GetCsvInt(kTable, key, u"tujianType");
    // The opening fill caps the badge at 3 but not its background: type 5 gives "Quality3" on
    // "QualityBg5" there, and "Quality5" on "QualityBg5" in later fills.
    const std::int32_t shown = first && tujianType >= 4 ? 3 : tujianType;
    if (spriteCharQuality) spriteCharQuality->setSpriteName(u"Quality" + decimal(shown));
    if (spriteCharQualityBg) {
        spriteCharQualityBg->setSpriteName(u"QualityBg" + decimal(tujianType));
        spriteCharQualityBg->node()->setActive(true);
    }
    // 3.
    SetLabelStyleWithTuJianType(tujianType, charNameL.get(), charQianZhui.get());
    SetLabelStyleWithTuJianType(tujianType, charNameR.get(), nullptr);
    // 4.
    if (texCharFull) showPicture(*texCharFull, "CharImage", utf16ToUtf8(text(u"CharFull")));
    if (texCharWeapon2) texCharWeapon2->node()->setActive(false);
    // This widget carries the partner's head picture, drawn through a masking material, while its
    // sibling above is switched off.
    if (texCharWeapon1)
        showPicture(*texCharWeapon1, kHeadPath, utf16ToUtf8(text(u"CharHead")),
                    "Transparent Masked", "skillMask");
    // 5.
    fillRecommended(key);
    // Runs after the sprite name is set, so that it works on the new badge.
    if (first && spriteCharQuality) spriteCharQuality->makePixelPerfect();
}

// Shows up to two recommended partners. Each id in partnerIds is used as a row key as it stands,
// without the 1000 that FillPartner adds to charid.
void PanelDownloadAndLoading::fillRecommended(std::u16string_view key) {
    GlobalData& store = *Main::globalData();
    const std::vector<std::vector<std::int32_t>> groups =
        store.GetCsvDictionaryList(kTable, key, u"partnerIds");
    // Besides skipping the work, this guards groups[0] below. The widgets keep what they showed
    // before.
    if (groups.empty()) return;
    setParentActive(texRecommend1CharHead1, false);
    setParentActive(texRecommend2CharHead1, false);
    // A second partner exists either as a second group or as a second id in the first group;
    // otherwise its whole block is hidden.
    setParentActive(recommendCharName2, groups.size() >= 2 || groups[0].size() >= 2);
    // The two partners and the description column of each.
    std::vector<std::pair<std::int32_t, std::u16string_view>> shown;
    // Three shapes are handled. {{a}} shows one partner; {{a, b}} shows two, both described by
    // desc1; {{a}, {b}} shows two, with b described by desc2. Any other shape leaves the list
    // empty and the loop below does nothing.
    if (groups.size() == 1 && groups[0].size() == 1) {
        shown = {{groups[0][0], u"desc1"}};
    } else if (groups.size() == 1 && groups[0].size() == 2) {
        shown = {{groups[0][0], u"desc1"}, {groups[0][1], u"desc1"}};
    } else if (groups.size() == 2 && groups[0].size() == 1 && groups[1].size() == 1) {
        shown = {{groups[0][0], u"desc1"}, {groups[1][0], u"desc2"}};
    }
    // The three arrays run in parallel: index i is the i-th shown partner. No branch above puts
    // more than two entries in the list, so i stays inside them.
    const Ref<engine::ui::Label> names[] = {recommendCharName1, recommendCharName2};
    const Ref<engine::ui::Label> descs[] = {recommendCharDesc1, recommendCharDesc2};
    const Ref<engine::ui::TextureWidget> heads[] = {texRecommend1CharHead2, texRecommend2CharHead2};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::u16string row = decimal(shown[i].first);
        setText(descs[i], u" " + store.GetCsvString(kTable, row, shown[i].second));
        setText(names[i], SetPartnerNameAbbreviation(store.GetCsvString(kTable, row, u"name")));
        if (heads[i])
            showPicture(*heads[i], kHeadPath,
                        utf16ToUtf8(store.GetCsvString(kTable, row, u"CharHead")));
    }
}

void PanelDownloadAndLoading::showPicture(engine::ui::TextureWidget& tex, std::string_view path,
                                          std::string_view fileName, std::string_view material,
                                          std::string_view mask) {
    assets::ImageRequest request;
    request.path = path;
    request.fileName = fileName;
    request.strMat = material;
    request.strMask = mask;
    assets::LoadImage(assets::TextureWidgetView::of(tex), request);
}

// Looks for the drawing under three names in turn: the full name, its first 11 characters plus
// ".P", then the default drawing. Returns null for an empty name or when all three fail; otherwise
// the new node under t, with its position and scale set relative to that parent.
engine::Node* PanelDownloadAndLoading::ShowPartnerDrawingByName(engine::Node* t,
                                                                std::u16string_view strMob,
                                                                const engine::Float3& posV3,
                                                                const engine::Float3& scaleV3,
                                                                bool flip) {
    if (strMob.empty()) return nullptr;
    const std::string name = utf16ToUtf8(strMob);
    Ref<engine::Node> templ = ResourceManager::LoadActor(name);
    // A name of fewer characters is tried whole with the suffix.
    if (!templ)
        templ = ResourceManager::LoadActor(
            utf16ToUtf8(strMob.substr(0, std::min(strMob.size(), kDrawingPrefix))) + ".P");
    // The default stands in without a log entry; the error is logged when even this one cannot be
    // loaded.
    if (!templ) templ = ResourceManager::LoadActor(kDefaultDrawing);
    if (!templ) {
        Logger::LogError(u"ShowPartnerDrawing:" + std::u16string(strMob));
        return nullptr;
    }
    engine::Node& go = engine::Engine::running().world().instantiate(*templ, engine::Float3{}, t);
    go.setLocalPosition(posV3);
    go.setLocalScale(scaleV3);
    // Mirrors the first grandchild rather than the node itself, so scaleV3 stays as the caller
    // gave it. The grandchild's z is set to 1 as well: a scale of (2, 2, 2) becomes (-2, 2, 1).
    if (flip && !go.children().empty() && !go.children()[0]->children().empty()) {
        engine::Node& inner = *go.children()[0]->children()[0];
        const engine::Float3 s = inner.localScale();
        inner.setLocalScale(engine::Float3{-s.x, s.y, 1.0f});
    }
    startRoutine(DelayShowShader(Ref<engine::Node>(&go)));
    return &go;
}

engine::Routine PanelDownloadAndLoading::DelayShowShader(Ref<engine::Node> go) {
    co_await engine::wait::seconds(kShaderDelay);
    // The drawing may have been destroyed during the wait, so it is checked again before it is
    // touched.
    if (!go || !go->alive()) co_return;
    auto* skeleton = go->attachment<engine::skeletal::SkeletonPlayer>(engine::Search::Descendants);
    engine::MeshDrawable* renderer = skeleton ? skeleton->renderer() : nullptr;
    if (!renderer) co_return;
    const Ref<engine::Shader> dissolve =
        engine::Shader::find(TweenMaterialDissolve::kDissolveShader);
    for (const Ref<engine::Material>& m : renderer->sharedMaterials())
        if (m) m->setShader(dissolve);
}

// Runs until the routine is stopped. The wait comes first, so the partner of the opening fill
// stays up for a full interval.
engine::Routine PanelDownloadAndLoading::CorUpdate() {
    for (;;) {
        co_await engine::wait::seconds(kShowcaseSeconds);
        if (comfirm)
            for (auto* tween :
                 comfirm->attachments<engine::ui::PositionTween>(engine::Search::Descendants)) {
                // Rewinding first makes the tween play its whole way again, even if it already
                // stands at its end.
                tween->resetToBeginning();
                tween->playForward();
            }
        Logger::LogWarning(loadActorText());
        // The draw does not look at the previous charid, so the same partner can come up twice in
        // a row.
        charid = kPartnerIds[engine::randomSource().range(
            0, static_cast<std::int32_t>(std::size(kPartnerIds)))];
        Logger::LogWarning(u"loding show charid:" + decimal(charid));
        // Passing false keeps the partner just drawn; the opening fill would put partner 15 back
        // while the character list is still loading.
        FillPartner(false);
    }
}

}  // namespace zoka::login
