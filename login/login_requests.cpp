#include "login/login_requests.h"

#include "core/collections.h"
#include "core/utf.h"
#include "engine/application.h"
#include "engine/device.h"
#include "engine/stored_settings.h"
#include "engine/url_encoding.h"
#include "engine/web_request.h"
#include "host/dyn_net_group.h"
#include "login/messages.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

std::u16string decimal(std::int64_t n) {
    return utf8ToUtf16(std::to_string(n));
}

std::u16string line(std::u16string_view head, std::u16string_view rest) {
    std::u16string s(head);
    s.append(rest);
    return s;
}

// "&ver=...&bundleID=...&memory=..." as both requests send it.
std::u16string versionQuery() {
    std::u16string q = u"&ver=" + engine::application().version();
    q.append(u"&bundleID=").append(engine::application().identifier());
    q.append(u"&memory=").append(decimal(engine::device().memorySizeMb()));
    return q;
}

Ref<engine::WebRequest> startGet(const std::u16string& address) {
    Ref<engine::WebRequest> request = engine::WebRequest::get(utf16ToUtf8(address));
    request->setTimeout(LoginRequests::kTimeout);
    return request;
}

}  // namespace

void logServerStep(std::u16string_view step, std::u16string_view value) {
    const std::u16string objectId = engine::storedSettings().getString(u"lastObjectId");
    std::u16string s = u"LogServer(\"";
    s.append(step).append(u"\",\"").append(value).append(u"\",\"").append(objectId);
    s.append(u"\")");
    Logger::LogInfo(s);
}

std::u16string LoginRequests::GatewayAddress() {
    std::u16string a = Main::globalData()->serverURL;
    a.append(u"?platform=android").append(versionQuery());
    a.append(u"&lastServerId=").append(decimal(Main::ServerId));
    a.append(u"&deviceModel=")
        .append(utf8ToUtf16(engine::urlEncode(utf16ToUtf8(engine::device().model()))));
    return a;
}

std::u16string LoginRequests::ServerStateAddress(std::int32_t serverId) {
    std::u16string a = Main::globalData()->serverStateURL;
    a.append(u"?platform=android&serverId=").append(decimal(serverId)).append(versionQuery());
    return a;
}

std::int32_t LoginRequests::selectedId() const {
    const Ref<ServerList> s = screen_.selectedServer();
    return s ? s->Id : 0;
}

// ---- The gateway.

engine::Routine LoginRequests::CorGetServerList() {
    if (initDone) {
        screen_.hideWaiting();
        co_return;
    }
    screen_.setVersionText(u"V-.-.-- -- -");
    const std::u16string address = GatewayAddress();
    Logger::LogInfo(line(msg::kGatewayAddress, address));
    Ref<engine::WebRequest> request = startGet(address);
    co_await request->send();
    if (!request->error().empty()) {
        OnGatewayFailure(utf8ToUtf16(request->error()));
    } else {
        OnGatewayReply(request->bytes());
    }
}

void LoginRequests::OnGatewayFailure(std::u16string_view error) {
    Logger::LogError(line(msg::kGatewayError, error));
    logServerStep(msg::kStepServerList, u"-" + decimal(selectedId()));
    screen_.showMessageBox(Main::globalData()->GetLocalString(msg::kConnectFail),
                           [&screen = screen_] { screen.getServerInfo(); });
    screen_.hideWaiting();
}

void LoginRequests::OnGatewayReply(std::span<const std::uint8_t> body) {
    const std::u16string text = Main::BytesToText(body);
    Logger::LogInfo(line(msg::kGatewayBody, text));
    GatewayReply reply;
    try {
        reply = readGatewayReply(text);
    } catch (const ReplyError& e) {
        OnGatewayFailure(utf8ToUtf16(e.what()));
        return;
    }
    applyGateway(reply);
}

void LoginRequests::applyGateway(const GatewayReply& reply) {
    if (reply.maintain) {
        screen_.showMessageBox(*reply.maintain, [&screen = screen_] { screen.quitGame(); });
        screen_.hideWaiting();
        return;
    }
    GlobalData& store = *Main::globalData();
    if (reply.newNotice) {
        auto notices = make<DynNetGroup>(String::make(*reply.newNotice));
        Logger::LogInfo(line(msg::kNoticeCount, decimal(notices->Count())));
        store.SetObject(u"NewNotice", Var(Ref<Object>(notices)));
    }
    for (const std::u16string& text : reply.horseLights) {
        store.marqueeMessages->add(Var(String::make(text)));
        Logger::LogInfo(line(msg::kHorseLight, text));
    }
    if (reply.version) {
        store.SetString(u"ServerVersion", *reply.version);
        screen_.setVersionText(u"V" + *reply.version);
    }
    for (const auto& [name, value] : reply.ints) store.SetInt(name, value);
    if (reply.latestInstaller) store.SetString(u"LatestInstaller", *reply.latestInstaller);
    if (reply.imagePath) loaders_.setContentServerUrl(*reply.imagePath);
    applyServers(reply);
    PatchState::abContents.clear();
    applyPatches(reply);
    screen_.hideWaiting();
    initDone = true;
    logServerStep(msg::kStepServerList, decimal(selectedId()));
    if (screen_.checkIsNewNotice()) screen_.openNotice();
}

void LoginRequests::applyServers(const GatewayReply& reply) {
    ServerTables& tables = serverTables();
    tables.replace(reply.servers);
    if (Ref<ServerList> s = tables.pick(Main::ServerId)) screen_.selectServer(std::move(s));
}

void LoginRequests::applyPatches(const GatewayReply& reply) {
    for (const Ref<AssetContent>& e : reply.cs) loaders_.startLoadCs(e);
    for (const Ref<AssetContent>& e : reply.csv) loaders_.startLoadCsv(e);
    if (!reply.actors.empty()) {
        loaders_.startLoadActors(reply.actors);
    } else {
        PatchState::bWaitLoadActor = true;
    }
    if (!reply.images.empty()) loaders_.startLoadImages(reply.images);
    loaders_.clearBackgroundDownloads();
    for (const Ref<AssetContent>& e : reply.bgDownloads) loaders_.addBackgroundDownload(e);
    loaders_.startBackgroundDownloads();
}

// ---- The server state.

engine::Routine LoginRequests::CorCheckServerState() {
    const Ref<ServerList> server = screen_.selectedServer();
    if (!server) co_return;
    screen_.showWaiting(-1);
    const std::u16string address = ServerStateAddress(server->Id);
    Logger::LogInfo(address);
    Ref<engine::WebRequest> request = startGet(address);
    co_await request->send();
    screen_.hideWaiting();
    if (!request->error().empty()) {
        OnStateFailure(request->bytes(), utf8ToUtf16(request->error()));
    } else {
        OnStateReply(request->bytes());
    }
}

void LoginRequests::OnStateFailure(std::span<const std::uint8_t> body, std::u16string_view error) {
    screen_.showTips(std::u16string(msg::kServerMaintenance));
    logServerStep(msg::kStepServerState, u"-" + decimal(selectedId()));
    std::u16string s(msg::kStateCallback);
    s.append(Main::BytesToText(body)).append(msg::kStateError).append(error);
    Logger::LogInfo(s);
}

void LoginRequests::OnStateReply(std::span<const std::uint8_t> body) {
    const std::u16string text = Main::BytesToText(body);
    Logger::LogInfo(line(msg::kStateCallback, text));
    Logger::LogInfo(line(msg::kStateBody, text));
    StateReply reply;
    try {
        reply = readStateReply(text);
    } catch (const ReplyError& e) {
        Logger::LogError(line(msg::kStateUnreadable, utf8ToUtf16(e.what())));
        screen_.showTips(std::u16string(msg::kServerMaintenance));
        return;
    }
    switch (reply.kind) {
        case StateReply::Kind::Notice:
            screen_.openNotice();
            return;
        case StateReply::Kind::Refusal:
            screen_.showTips(reply.tip);
            return;
        case StateReply::Kind::Patches:
            PatchState::abContents = std::move(reply.patches);
            logServerStep(msg::kStepServerState, decimal(selectedId()));
            screen_.checkEnterGame();
            return;
    }
}

}  // namespace zoka::login
