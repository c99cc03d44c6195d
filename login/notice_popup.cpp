/*
 * Fills the notice popup from the store's notice group and lets the player switch between notices
 * by tab. Enabling the popup starts a polling routine; once LoadData has collected notices,
 * SetButtons creates a tab for each and SetStateButton turns on the first. A tab's toggle reports
 * to OnSelectChange, which finds the popup through PanelNotice::instance() and has it show the
 * notice with the tab's index. The notice id ties it together: it is the key of both maps and the
 * index each tab carries. Disabling the popup drops the data and the tabs, so the next opening
 * builds them anew.
 */
#include "login/notice_popup.h"

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "host/dyn_net_group.h"
#include "login/panel_messages.h"
#include "login/panel_parts.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

using engine::Node;

// The position is the notice's type number, so the order must not change.
constexpr std::u16string_view kTypeIcons[] = {u"typeGonggao", u"typeHuodong", u"typeXiuzheng"};

// This reference can outlive the popup's node, which is why instance() asks alive() before handing
// the popup out.
Ref<PanelNotice> lastEnabled;

// "[rrggbb]　　text[-] \n": the colour tag, two ideographic spaces, the
// text, the colour's end, a space and a line break.
std::u16string coloured(std::u16string_view colour, std::u16string_view text) {
    std::u16string s = u"[";
    s.append(colour).append(u"]\u3000\u3000").append(text).append(u"[-] \n");
    return s;
}

// A null string also comes back as empty text, so callers test only for empty().
std::u16string text(const DynNetObject& o, std::u16string_view key) {
    static const Ref<String> none = String::make(u"");
    const Ref<String> s = o.GetString(key, none);
    return s ? s->text() : std::u16string();
}

void setText(const Ref<engine::ui::Label>& label, std::u16string t) {
    if (label) label->setText(std::move(t));
}

// LoadData takes a null result as "not arrived yet" and lets the poll go on.
const DynNetGroup* notices() {
    return Main::globalData()->GetObject(u"NewNotice", Var()).as<DynNetGroup>();
}

}  // namespace

// ---- A tab button ---------------------------------------------------------------------------

void OneNoticeButton::remapRefs(const engine::CloneMap& map) {
    // A clone starts as a member-wise copy, so its references still name the source's widgets.
    // Each one is mapped to its counterpart in the clone; a reference left out here would make the
    // new tab change the template's widget.
    labelName = map.map(labelName);
    cbSelect = map.map(cbSelect);
    spriteTypeIcon = map.map(spriteTypeIcon);
    labelTime = map.map(labelTime);
}

OneNoticeButton* OneNoticeButton::NewInstance(Node* parent, std::int32_t newsIndex) {
    auto* button =
        newInstance<OneNoticeButton>(kTemplate, parent, {0, 0, 0}, panel_msg::kNoNoticeButton);
    // The index must be in place before the toggle is turned on, since OnSelectChange passes it to
    // the popup.
    if (button) button->setNewsIndex(newsIndex);
    return button;
}

void OneNoticeButton::onWake() {
    // The name must match the message entry in table().
    wireToggle(cbSelect.get(), *this, "OnSelectChange");
}

void OneNoticeButton::onDestroy() {
    labelName = {};
    cbSelect = {};
    spriteTypeIcon = {};
    labelTime = {};
}

void OneNoticeButton::setNewsIndex(std::int32_t index) {
    if (mNewsIndex != index) mNewsIndex = index;
}

void OneNoticeButton::SetBtName(std::u16string t) {
    setText(labelName, std::move(t));
}

void OneNoticeButton::SetBtTime(std::u16string t) {
    setText(labelTime, std::move(t));
}

void OneNoticeButton::SetStateButton() {
    // Works through the toggle instead of calling the popup, so the first tab takes the same path
    // as a click: OnSelectChange colours the name and shows the notice.
    if (cbSelect) cbSelect->setValue(true);
}

void OneNoticeButton::SetTypeIcon(std::int32_t type) {
    if (!spriteTypeIcon) return;
    // Checked before the array is indexed: type 2 gives the third name, while -1 or 3 gives an
    // empty sprite name.
    const bool known = type >= 0 && type < static_cast<std::int32_t>(std::size(kTypeIcons));
    spriteTypeIcon->setSpriteName(known ? std::u16string(kTypeIcons[type]) : std::u16string());
    spriteTypeIcon->makePixelPerfect();
}

void OneNoticeButton::OnSelectChange(const Var& on) {
    // A value that is not a Bool counts as switched off.
    const bool selected = on.kind() == Kind::Bool && on.asBool();
    // The colour is set before the early return, so a tab that loses the selection goes back to
    // its light colour.
    if (labelName) labelName->setColor(selected ? rgb(105, 72, 69) : rgb(253, 240, 186));
    if (!selected) return;
    if (PanelNotice* popup = PanelNotice::instance()) popup->OnClickSwitchNews(mNewsIndex);
}

const engine::BehaviourTable& OneNoticeButton::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<OneNoticeButton>()
            .message("OnSelectChange", &OneNoticeButton::OnSelectChange)
            .build();
    return t;
}

// ---- The popup ------------------------------------------------------------------------------

PanelNotice* PanelNotice::instance() {
    return lastEnabled && lastEnabled->alive() ? lastEnabled.get() : nullptr;
}

void PanelNotice::remapRefs(const engine::CloneMap& map) {
    gridButtons = map.map(gridButtons);
    labelTitle = map.map(labelTitle);
    labelNesw = map.map(labelNesw);
    TextureTitle = map.map(TextureTitle);
}

void PanelNotice::onStart() {
    localizeLabels(*node(), false);
}

void PanelNotice::onEnable() {
    // Set before the poll starts, because the first tab's selection reaches the popup through
    // instance().
    lastEnabled = Ref<PanelNotice>(this);
    setText(labelTitle, u"");
    setText(labelNesw, u"");
    startRoutine(std::string(kPoll), TimeSetNewsPanelData());
}

void PanelNotice::onDisable() {
    // Both maps and the grid's children go together. Tabs left in the grid would stand beside the
    // new ones that SetButtons adds at the next opening.
    mDnoNews.clear();
    mAllNewss.clear();
    if (gridButtons && gridButtons->node()) GlobalData::ClearChildren(*gridButtons->node());
    RefreshDargPanel();
    RefreshBtDargPanel();
}

// One try per run; a run that finds nothing waits and starts the next one.
engine::Routine PanelNotice::TimeSetNewsPanelData() {
    // With mTimeCount at 20, failed runs at 20 down to 1 each wait and count down; the run that
    // finds 0 is the 21st and gives up, after about 2 seconds of waiting.
    if (LoadData()) {
        Logger::LogInfo(panel_msg::kNewsLoaded);
        SetButtons();
        SetStateButton();
        // The full count is restored on both ways out, so the next opening has all its tries.
        mTimeCount = kTries;
        co_return;
    }
    if (mTimeCount <= 0) {
        Logger::LogInfo(panel_msg::kNewsGaveUp);
        mTimeCount = kTries;
        node()->setActive(false);
        co_return;
    }
    Logger::LogInfo(panel_msg::kNewsMissing);
    co_await engine::wait::seconds(0.1);
    --mTimeCount;
    // The next try is a new routine under the same name, not a loop; this one ends right after
    // starting it.
    startRoutine(std::string(kPoll), TimeSetNewsPanelData());
}

bool PanelNotice::LoadData() {
    const DynNetGroup* group = notices();
    if (!group) return false;
    // Starts from an empty map, so notices from an earlier load do not linger.
    mDnoNews.clear();
    for (std::int32_t i = 0; i < group->Count(); ++i) {
        Ref<DynNetObject> o = group->GetChild(i);
        // try_emplace keeps the first notice of a repeated id, and notices without an id share the
        // key 0, so just one of them is listed. Reading the id from o beside std::move(o) is fine:
        // the move is only a cast until the map takes the value.
        if (o) mDnoNews.try_emplace(o->GetInt(u"id", 0), std::move(o));
    }
    // A group that is present but empty counts as a failed try.
    return !mDnoNews.empty();
}

// The pointer is borrowed from mDnoNews and must not be kept across LoadData or onDisable, which
// clear the map.
const DynNetObject* PanelNotice::notice(std::int32_t id) const {
    const auto it = mDnoNews.find(id);
    return it == mDnoNews.end() ? nullptr : it->second.get();
}

void PanelNotice::SetButtons() {
    Node* parent = gridButtons ? gridButtons->node() : nullptr;
    std::int32_t i = 0;
    for (const auto& [id, o] : mDnoNews) {
        OneNoticeButton* button = OneNoticeButton::NewInstance(parent, id);
        if (button) {
            // Places follow ascending id, 90 units apart: the third notice starts at y = 180. The
            // counter also advances when a button could not be made, which leaves that place free.
            button->node()->setLocalPosition({0, 90.0f * static_cast<float>(i), 0});
            button->SetBtName(text(*o, u"title"));
            button->SetBtTime(text(*o, u"noticeTime"));
            button->SetTypeIcon(o->GetInt(u"type", 0));
            mAllNewss[id] = Ref<OneNoticeButton>(button);
        }
        ++i;
    }
    if (gridButtons) gridButtons->reposition();
}

void PanelNotice::SetStateButton() {
    if (mAllNewss.empty()) return;
    // The map is sorted, so this is the smallest id: with tabs for 7, 3 and 12, notice 3 opens
    // first.
    mAllNewss.begin()->second->SetStateButton();
}

void PanelNotice::OnClickSwitchNews(std::int32_t newsIndex) {
    Logger::LogInfo(panel_msg::kSwitchNews);
    const DynNetObject* o = notice(newsIndex);
    // An id with no notice empties the title, and SetLabelNesw does the same for the body, so no
    // earlier notice stays on show.
    setText(labelTitle, o ? text(*o, u"msgTitle") : std::u16string());
    SetLabelNesw(newsIndex);
    // The previous notice may have been scrolled down; the new one must start at its top.
    RefreshDargPanel();
}

void PanelNotice::SetLabelNesw(std::int32_t newsIndex) {
    std::u16string body;
    if (const DynNetObject* o = notice(newsIndex)) {
        const std::u16string content = text(*o, u"msgContent");
        if (!content.empty()) body = coloured(u"775739", content);
        // A declared count of 80 reads 50 sections; zero or a negative count skips the loop.
        const std::int32_t parts = std::min(o->GetInt(u"sonNewsNum", 0), kMaxSubSections);
        for (std::int32_t k = 1; k <= parts; ++k) body += GetSonNewsTitleAndContent(newsIndex, k);
    }
    setText(labelNesw, std::move(body));
}

std::u16string PanelNotice::GetSonNewsTitleAndContent(std::int32_t dnoIndex,
                                                      std::int32_t dnoKey) const {
    const DynNetObject* o = notice(dnoIndex);
    if (!o) return {};
    // Sections are numbered from 1, so the first one reads "sonTitle_1" and "sonContent_1". Either
    // may be missing; an empty one adds no blank paragraph.
    const std::u16string title = text(*o, u"sonTitle_" + decimal(dnoKey));
    const std::u16string content = text(*o, u"sonContent_" + decimal(dnoKey));
    std::u16string part = title.empty() ? std::u16string() : coloured(u"b73d00", title);
    if (!content.empty()) part += coloured(u"775739", content);
    return part;
}

// Back to the top: the body's label in place, its clipping parent unscrolled.
void PanelNotice::RefreshDargPanel() {
    if (!labelNesw || !labelNesw->node()) return;
    labelNesw->node()->setLocalPosition({-280, 83, 0});
    Node* parent = labelNesw->node()->parent();
    if (!parent) return;
    // The clip offset and the parent's position are reset as a pair, so the visible window and the
    // content line up again.
    if (auto* panel = parent->attachment<engine::ui::Panel>()) panel->clipOffset = {0, 0};
    parent->setLocalPosition({0, 0, 0});
    if (auto* spring = parent->attachment<engine::ui::PositionSpring>()) {
        // The spring gets the same origin as its target; an older target would pull the panel away
        // from the top.
        spring->target = {0, 0, 0};
        spring->setEnabled(true);
    }
}

void PanelNotice::RefreshBtDargPanel() {
    if (!gridButtons || !gridButtons->node()) return;
    // The grid is laid out first, then its scrolled parent is put back to the origin.
    gridButtons->reposition();
    Node* parent = gridButtons->node()->parent();
    if (!parent) return;
    if (auto* panel = parent->attachment<engine::ui::Panel>()) panel->clipOffset = {0, 0};
    parent->setLocalPosition({0, 0, 0});
}

const engine::BehaviourTable& PanelNotice::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<PanelNotice>()
            .routine(std::string(kPoll), &PanelNotice::TimeSetNewsPanelData)
            .build();
    return t;
}

// ---- Bindings -------------------------------------------------------------------------------

const HostType& OneNoticeButton::staticType() {
    static const HostType type =
        describe<OneNoticeButton>(u"", u"OneNoticeButton", [](TypeBuilder<OneNoticeButton>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"labelName", &OneNoticeButton::labelName)
                .field(u"cbSelect", &OneNoticeButton::cbSelect)
                .field(u"spriteTypeIcon", &OneNoticeButton::spriteTypeIcon)
                .field(u"labelTime", &OneNoticeButton::labelTime)
                .field(u"mNewsIndex", &OneNoticeButton::mNewsIndex)
                .staticMethod(u"NewInstance",
                              [](Node& parent, std::int32_t id) {
                                  // A button that could not be created reaches the script as an
                                  // empty reference.
                                  return Ref<OneNoticeButton>(NewInstance(&parent, id));
                              })
                .method(u"SetBtName", &OneNoticeButton::SetBtName)
                .method(u"SetBtTime", &OneNoticeButton::SetBtTime)
                .method(u"SetStateButton", &OneNoticeButton::SetStateButton)
                .method(u"SetTypeIcon", &OneNoticeButton::SetTypeIcon);
        });
    return type;
}

const HostType& PanelNotice::staticType() {
    static const HostType type =
        describe<PanelNotice>(u"", u"PanelNotice", [](TypeBuilder<PanelNotice>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"gridButtons", &PanelNotice::gridButtons)
                .field(u"labelTitle", &PanelNotice::labelTitle)
                .field(u"labelNesw", &PanelNotice::labelNesw)
                .field(u"TextureTitle", &PanelNotice::TextureTitle)
                .field(u"mTimeCount", &PanelNotice::mTimeCount)
                .staticProperty(u"instance", [] { return Ref<PanelNotice>(instance()); })
                .method(u"LoadData", &PanelNotice::LoadData)
                .method(u"SetButtons", &PanelNotice::SetButtons)
                .method(u"SetStateButton", &PanelNotice::SetStateButton)
                .method(u"OnClickSwitchNews", &PanelNotice::OnClickSwitchNews)
                .method(u"SetLabelNesw", &PanelNotice::SetLabelNesw)
                .method(u"GetSonNewsTitleAndContent", &PanelNotice::GetSonNewsTitleAndContent)
                .method(u"RefreshDargPanel", &PanelNotice::RefreshDargPanel)
                .method(u"RefreshBtDargPanel", &PanelNotice::RefreshBtDargPanel);
        });
    return type;
}

}  // namespace zoka::login

// These lines stand outside the namespace, hence the qualified names.
ZOKA_DESCRIBE_AT_START(zoka::login::OneNoticeButton::staticType())
ZOKA_DESCRIBE_AT_START(zoka::login::PanelNotice::staticType())
