#include "login/server_popup.h"

#include <vector>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "login/panel_messages.h"
#include "login/panel_parts.h"
#include "login/panel_vq_login.h"
#include "login/reply_xml.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

using engine::Node;

Ref<PanelServerList> livePopup;

std::u16string localString(std::u16string_view key) {
    return Main::globalData()->GetLocalString(key);
}

Node* nodeOf(const Ref<engine::ui::WidgetGrid>& grid) {
    return grid ? grid->node() : nullptr;
}

void setSprite(const Ref<engine::ui::SpriteWidget>& sprite, std::u16string name) {
    if (sprite) sprite->setSpriteName(std::move(name));
}

void setActive(const Ref<Node>& n, bool on) {
    if (n && n->alive()) n->setActive(on);
}

// The level of a role record "level:head icon:name": none unless the record
// has exactly three parts and its first is a decimal int.
std::optional<std::int32_t> roleLevel(const std::u16string& record) {
    const auto parts = GlobalData::GlobalSplit(record, u':');
    if (parts.size() != 3) return std::nullopt;
    return readInt(parts[0]);
}

bool hasRole(std::int32_t id) {
    return roleRecords().contains(id);
}

}  // namespace

std::u16string orderName(std::u16string_view prefix, std::int32_t n) {
    const auto wrapped =
        static_cast<std::int32_t>(std::uint32_t{2147483647} - static_cast<std::uint32_t>(n));
    return std::u16string(prefix) + decimal(wrapped);
}

// ---- A tab ----------------------------------------------------------------------------------

void OneServerSelect::remapRefs(const engine::CloneMap& map) {
    labelName = map.map(labelName);
    cbSelect = map.map(cbSelect);
}

OneServerSelect* OneServerSelect::NewInstance(Node* parent, std::int32_t serverIndex,
                                              std::u16string serverRegionName) {
    auto* tab =
        newInstance<OneServerSelect>(kTemplate, parent, {0, 0, 0}, panel_msg::kNoServerSelect);
    if (!tab) return nullptr;
    tab->mServerName = std::move(serverRegionName);
    tab->setServerIndex(serverIndex);
    return tab;
}

void OneServerSelect::onWake() {
    wireToggle(cbSelect.get(), *this, "OnSelectChange");
}

void OneServerSelect::onDestroy() {
    labelName = {};
    cbSelect = {};
    mAllServerInfos.clear();
}

void OneServerSelect::setServerIndex(std::int32_t index) {
    if (mServerIndex == index) return;
    mServerIndex = index;
    std::u16string text;
    if (index == kMyServers) {
        node()->setName("OneServerSelect_1");
        text = localString(panel_msg::kMyServer);
    } else if (index == kRecommended) {
        node()->setName("OneServerSelect_0");
        text = localString(panel_msg::kRecommendServer);
    } else {
        node()->setName(utf16ToUtf8(orderName(u"OneServerSelect", index)));
        text = decimal(index) + u"区" + mServerName;
    }
    if (labelName) labelName->setText(std::move(text));
}

void OneServerSelect::OnSelectChange(const Var& on) {
    const bool selected = on.kind() == Kind::Bool && on.asBool();
    if (labelName) labelName->setColor(selected ? rgb(105, 72, 69) : rgb(253, 240, 186));
    if (!selected) return;
    if (PanelServerList* popup = PanelServerList::instance()) popup->ShowServer(mServerIndex);
}

const engine::BehaviourTable& OneServerSelect::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<OneServerSelect>()
            .message("OnSelectChange", &OneServerSelect::OnSelectChange)
            .build();
    return t;
}

// ---- A row ----------------------------------------------------------------------------------

void OneServerInfo::remapRefs(const engine::CloneMap& map) {
    for (auto* s : {&spriteStateIcon, &spriteSelfInfoFrame, &spriteNew, &zuan01, &zuan02, &zuan03,
                    &spriteStateBg})
        *s = map.map(*s);
    for (auto* l : {&labelId, &labelName, &peoName, &peoLv}) *l = map.map(*l);
    texIcon = map.map(texIcon);
    goSelfInfo = Ref<Node>(map.node(goSelfInfo.get()));
    star = Ref<Node>(map.node(star.get()));
    lvGrid = map.map(lvGrid);
}

OneServerInfo* OneServerInfo::NewInstance(Node* parent, Ref<ServerList> server) {
    auto* row =
        newInstance<OneServerInfo>(kTemplate, parent, {0, 0, -10}, panel_msg::kNoServerInfo);
    if (row) row->setServerList(std::move(server));
    return row;
}

void OneServerInfo::setServerList(Ref<ServerList> server) {
    if (mServerList == server) return;
    mServerList = std::move(server);
    if (!mServerList) return;
    const ServerList& s = *mServerList;
    node()->setName(utf16ToUtf8(orderName(u"OneServerInfo", s.Id)));
    setSprite(spriteStateIcon, u"color" + decimal(s.state));
    setSprite(spriteStateBg, u"stateBg" + decimal(s.state));
    if (s.state == 1 && spriteNew && spriteNew->node()) spriteNew->node()->setActive(true);
    if (labelId) {
        labelId->setColor(s.state == 0 ? rgb(82, 82, 82) : rgb(94, 62, 32));
        labelId->setText(decimal(s.Id));
    }
    if (labelName) labelName->setText(s.HostName);
    const RoleRecords& roles = roleRecords();
    const auto it = roles.find(s.Id);
    if (it == roles.end()) {
        setActive(goSelfInfo, false);
        return;
    }
    setActive(goSelfInfo, true);
    Logger::LogInfo(it->second);
    if (const auto level = roleLevel(it->second); level && peoLv)
        peoLv->setText(u"Lv" + decimal(*level));
}

void OneServerInfo::OnClick() {
    if (PanelVQLogin* screen = loginScreen()) screen->setSelectServer(mServerList);
    if (PanelServerList* popup = PanelServerList::instance())
        closePopup(*node(), *popup->node(), 1);
}

const engine::BehaviourTable& OneServerInfo::table() const {
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<OneServerInfo>()
                                                .message("OnClick", &OneServerInfo::OnClick)
                                                .build();
    return t;
}

// ---- The popup ------------------------------------------------------------------------------

PanelServerList* PanelServerList::instance() {
    return livePopup && livePopup->alive() ? livePopup.get() : nullptr;
}

void PanelServerList::remapRefs(const engine::CloneMap& map) {
    gridServerSelect = map.map(gridServerSelect);
    gridServerInfo = map.map(gridServerInfo);
    gridServerSelf = map.map(gridServerSelf);
    currentLabel = map.map(currentLabel);
    lastLogin = Ref<Node>(map.node(lastLogin.get()));
}

void PanelServerList::onEnable() {
    livePopup = Ref<PanelServerList>(this);
    makeTabs();
}

void PanelServerList::makeTabs() {
    const ServerTables& tables = serverTables();
    Node* tabs = nodeOf(gridServerSelect);
    const auto& servers = tables.byId();
    const auto any = [&](auto test) { return std::any_of(servers.begin(), servers.end(), test); };
    if (any([](const Ref<ServerList>& s) { return hasRole(s->Id); }))
        OneServerSelect::NewInstance(tabs, kMyServers, u"");
    for (const auto& [g, group] : tables.byGroup()) {
        if (mAllServerSelects.contains(g)) continue;
        std::u16string name = group.empty() ? std::u16string() : group.begin()->second->groupName;
        if (OneServerSelect* tab = OneServerSelect::NewInstance(tabs, g, std::move(name)))
            mAllServerSelects[g] = Ref<OneServerSelect>(tab);
    }
    if (any([](const Ref<ServerList>& s) { return s->state == 1; })) {
        if (OneServerSelect* tab = OneServerSelect::NewInstance(tabs, kRecommended, u"")) {
            mAllServerSelects[kRecommended] = Ref<OneServerSelect>(tab);
            if (tab->cbSelect) tab->cbSelect->setValue(true);
        }
    }
    if (gridServerSelect) gridServerSelect->reposition();
}

void PanelServerList::ShowServer(std::int32_t index) {
    stopRoutines(kCorShowServer);
    for (const auto* grid : {&gridServerInfo, &gridServerSelf})
        if (Node* n = nodeOf(*grid)) GlobalData::ClearChildren(*n);
    if (Node* n = nodeOf(gridServerInfo); n && n->ancestor(2)) {
        if (auto* scroll = n->ancestor(2)->attachment<engine::ui::ScrollView>())
            scroll->resetPosition();
    }
    for (const auto* grid : {&gridServerInfo, &gridServerSelf})
        if (*grid) (*grid)->reposition();
    startRoutine(std::string(kCorShowServer), CorShowServer(index));
}

engine::Routine PanelServerList::CorShowServer(std::int32_t index) {
    const ServerTables& tables = serverTables();
    // The ids to list, highest first; each is looked up again before its row,
    // since a gateway reply may replace the tables meanwhile.
    std::vector<std::int32_t> ids;
    if (index == kMyServers || index == kRecommended) {
        for (const Ref<ServerList>& s : tables.byId()) ids.push_back(s->Id);
    } else if (const auto g = tables.byGroup().find(index); g != tables.byGroup().end()) {
        for (const auto& [id, s] : g->second) ids.push_back(id);
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        Ref<ServerList> s;
        if (index == kMyServers || index == kRecommended) {
            s = tables.find(*it);
            if (s && (index == kMyServers ? !hasRole(s->Id) : s->state != 1)) s = {};
        } else if (const auto g = tables.byGroup().find(index); g != tables.byGroup().end()) {
            if (const auto e = g->second.find(*it); e != g->second.end()) s = e->second;
        }
        if (!s) continue;
        OneServerInfo::NewInstance(nodeOf(gridServerInfo), std::move(s));
        co_await engine::wait::seconds(kRowPause);
        if (gridServerInfo) gridServerInfo->reposition();
    }
    if (!currentLabel) co_return;
    if (index == kMyServers) currentLabel->setText(localString(panel_msg::kMyServer));
    if (index == kRecommended) currentLabel->setText(localString(panel_msg::kRecommendServer));
}

void PanelServerList::OnAddHavePartnerServer(Node& t) {
    Node* self = nodeOf(gridServerSelf);
    Node* rows = nodeOf(gridServerInfo);
    if (!self) return;
    if (Node* box = self->parent()) box->setActive(true);
    t.setParent(self);
    gridServerSelf->reposition();
    if (gridServerInfo) gridServerInfo->reposition();
    if (!rows || !rows->parent()) return;
    const auto c = static_cast<std::int32_t>(self->children().size());
    const float y = static_cast<float>((c > 0 ? -2 : 38) - 104 * (c % 2 + c / 2));
    Node* list = rows->parent();
    list->setLocalPosition({list->localPosition().x, y, 0});
}

void PanelServerList::onDisable() {
    for (const auto* grid : {&gridServerSelect, &gridServerInfo, &gridServerSelf})
        if (Node* n = nodeOf(*grid)) GlobalData::ClearChildren(*n);
    if (gridServerSelect) gridServerSelect->reposition();
    if (gridServerSelf) gridServerSelf->reposition();
    mAllServerSelects.clear();
}

void PanelServerList::onDestroy() {
    if (livePopup.get() == this) livePopup = {};
}

// ---- Bindings -------------------------------------------------------------------------------

const HostType& OneServerSelect::staticType() {
    static const HostType type =
        describe<OneServerSelect>(u"", u"OneServerSelect", [](TypeBuilder<OneServerSelect>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"labelName", &OneServerSelect::labelName)
                .field(u"cbSelect", &OneServerSelect::cbSelect)
                .field(u"mServerIndex", &OneServerSelect::mServerIndex)
                .field(u"mServerName", &OneServerSelect::mServerName)
                .staticMethod(u"NewInstance",
                              [](Node& parent, std::int32_t index, const std::u16string& name) {
                                  return Ref<OneServerSelect>(NewInstance(&parent, index, name));
                              })
                .method(u"set_serverName", &OneServerSelect::setServerName)
                .method(u"set_serverIndex", &OneServerSelect::setServerIndex);
        });
    return type;
}

const HostType& OneServerInfo::staticType() {
    static const HostType type =
        describe<OneServerInfo>(u"", u"OneServerInfo", [](TypeBuilder<OneServerInfo>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"spriteStateIcon", &OneServerInfo::spriteStateIcon)
                .field(u"spriteSelfInfoFrame", &OneServerInfo::spriteSelfInfoFrame)
                .field(u"spriteNew", &OneServerInfo::spriteNew)
                .field(u"zuan01", &OneServerInfo::zuan01)
                .field(u"zuan02", &OneServerInfo::zuan02)
                .field(u"zuan03", &OneServerInfo::zuan03)
                .field(u"spriteStateBg", &OneServerInfo::spriteStateBg)
                .field(u"labelId", &OneServerInfo::labelId)
                .field(u"labelName", &OneServerInfo::labelName)
                .field(u"texIcon", &OneServerInfo::texIcon)
                .field(u"goSelfInfo", &OneServerInfo::goSelfInfo)
                .field(u"star", &OneServerInfo::star)
                .field(u"mServerList", &OneServerInfo::mServerList)
                .field(u"lvGrid", &OneServerInfo::lvGrid)
                .field(u"peoName", &OneServerInfo::peoName)
                .field(u"peoLv", &OneServerInfo::peoLv)
                .staticProperty(u"m_panelServerList",
                                [] { return Ref<PanelServerList>(PanelServerList::instance()); })
                .staticMethod(u"NewInstance",
                              [](Node& parent, const Ref<ServerList>& server) {
                                  return Ref<OneServerInfo>(NewInstance(&parent, server));
                              })
                .method(u"set_serverList", &OneServerInfo::setServerList);
        });
    return type;
}

const HostType& PanelServerList::staticType() {
    static const HostType type =
        describe<PanelServerList>(u"", u"PanelServerList", [](TypeBuilder<PanelServerList>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"gridServerSelect", &PanelServerList::gridServerSelect)
                .field(u"gridServerInfo", &PanelServerList::gridServerInfo)
                .field(u"gridServerSelf", &PanelServerList::gridServerSelf)
                .field(u"currentLabel", &PanelServerList::currentLabel)
                .field(u"lastLogin", &PanelServerList::lastLogin)
                .staticProperty(u"instance", [] { return Ref<PanelServerList>(instance()); })
                .method(u"ShowServer", &PanelServerList::ShowServer)
                .method(u"OnAddHavePartnerServer", &PanelServerList::OnAddHavePartnerServer);
        });
    return type;
}

}  // namespace zoka::login

ZOKA_DESCRIBE_AT_START(zoka::login::OneServerSelect::staticType())
ZOKA_DESCRIBE_AT_START(zoka::login::OneServerInfo::staticType())
ZOKA_DESCRIBE_AT_START(zoka::login::PanelServerList::staticType())
