// Main as a behaviour: taking over from an older Main, the late-frame work
// (the network pumps, unscaled clocks, delayed script calls, queued destruction) and the
// delayed calls on scaled time.

#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "shell/main.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

// A due time counts as reached this close to it, as the engine's timed
// waits do, so that ten frames of 0.1 s serve a delay of 1 s.
constexpr double kDueMargin = 1e-9;
// How long a failed call on an inactive object waits before its next try.
constexpr double kRetrySeconds = 0.1;

}  // namespace

void Main::remapRefs(const engine::CloneMap& map) {
    bgmGO = Ref<engine::Node>(map.node(bgmGO.get()));
    asGO = Ref<engine::Node>(map.node(asGO.get()));
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void Main::onDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void Main::onLateFrame() {
    if (instance() != this) return;
    // The received packets (within the pump's time budget), then the writes.
    if (auto execute = networkServices().executePackets) execute();
    if (TcpClientLink* client = globalData()->tcpClient.get()) client->SendToService();
    const double dt = node()->world()->engine().clock().unscaledDeltaTime();
    idleSeconds += dt;
    mCurrentIgnoreTimeScaleTime += dt;
    // A failing call on an active behaviour ends the work here: what is
    // left of both queues is served in the next late frame.
    serveDelayCalls();
    serveDestroyQueue();
}

// ---- Queued destruction -------------------------------------------------------------------------

void Main::stDestoryDelay::Destory() const noexcept {
    try {
        if (go && go->alive()) go->world()->destroy(*go, fDelay);
    } catch (...) {
        // A destroy that fails leaves the object; the rest of the batch goes on.
    }
}

void Main::DestoryDelay(engine::Node* go, float fDelay) {
    mDestoryDelay.push_back({Ref<engine::Node>(go), fDelay});
}

void Main::serveDestroyQueue() {
    if (mDestoryDelay.empty()) return;
    // The batch is taken whole; anything queued while it is served stays in
    // the fresh queue for the next frame.
    std::vector<stDestoryDelay> batch;
    batch.swap(mDestoryDelay);
    for (const stDestoryDelay& d : batch) d.Destory();
}

// ---- Delayed calls on unscaled time -------------------------------------------------------------

Main::DelayCallInfo::DelayCallInfo(Ref<ScriptBehaviourLink> dsb, std::u16string funName,
                                   float fDelay)
    : fTime(mCurrentIgnoreTimeScaleTime + fDelay),
      dsb(std::move(dsb)),
      funName(std::move(funName)) {}

Var Main::DelayCallInfo::call() const {
    std::span<const Var> values = vs;
    if (values.size() > kMaxValues) values = {};
    return dsb->MemberCall(funName, values);
}

void Main::DelayMemberCallIgnoreTimeScale(ScriptBehaviourLink* dsb, std::u16string funName,
                                          std::span<const Var> values, float delay) {
    auto record =
        std::make_unique<DelayCallInfo>(Ref<ScriptBehaviourLink>(dsb), std::move(funName), delay);
    record->vs.assign(values.begin(), values.end());
    mIgnoreTimeScaleDelayMemberCallInfos.push_back(std::move(record));
}

void Main::DestoryIgnoreTimeScaleDelay(engine::Node* go, float fDelay) {
    // The name is never called: a record without a behaviour destroys its object.
    auto record = std::make_unique<DelayCallInfo>(nullptr, u"DestoryIgnoreTimeScale", fDelay);
    record->go = Ref<engine::Node>(go);
    mIgnoreTimeScaleDelayMemberCallInfos.push_back(std::move(record));
}

void Main::serveDelayCalls() {
    auto& queue = mIgnoreTimeScaleDelayMemberCallInfos;
    const auto removeAt = [&](std::size_t i) {
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // From the last record to the first; records queued by a call lie
    // behind the start and wait for the next late frame. Only the pass
    // removes records, and only the one it examines, so the indices below
    // stay valid while a call runs.
    for (std::size_t i = queue.size(); i-- > 0;) {
        DelayCallInfo& record = *queue[i];
        // Not due yet.
        if (record.fTime > mCurrentIgnoreTimeScaleTime + kDueMargin) continue;
        const ScriptBehaviourLink* dsb = record.dsb.get();
        if (dsb && dsb->alive() && dsb->node()->activeInTree()) {
            // Active: removed first, then called; a failure is not caught.
            std::unique_ptr<DelayCallInfo> taken = std::move(queue[i]);
            removeAt(i);
            taken->call();
        } else if (!dsb || !dsb->alive()) {
            // No behaviour (or a destroyed one): its object goes now.
            const Ref<engine::Node> go = record.go;
            removeAt(i);
            if (go && go->alive()) go->world()->destroy(*go, 0.0);
        } else {
            // The object is inactive: every failure is caught and the
            // call tried again a little later, up to the last try.
            bool called = true;
            try {
                record.call();
            } catch (...) {
                called = false;
            }
            if (called || record.tryCount())
                removeAt(i);
            else
                record.fTime = mCurrentIgnoreTimeScaleTime + kRetrySeconds;
        }
    }
}

// ---- Delayed calls on scaled time ---------------------------------------------------------------

void Main::DelayMemberCall(ScriptBehaviourLink* dsb, std::u16string funName,
                           std::span<const Var> values, float delay) {
    startRoutine("CorDelayMemberCall",
                 CorDelayMemberCall(Ref<ScriptBehaviourLink>(dsb), std::move(funName),
                                    std::vector<Var>(values.begin(), values.end()), delay));
}

engine::Routine Main::CorDelayMemberCall(Ref<ScriptBehaviourLink> dsb, std::u16string funName,
                                         std::vector<Var> values, float delay) {
    co_await engine::wait::seconds(delay);
    if (dsb && dsb->alive() && dsb->node()->activeInTree()) dsb->MemberCall(funName, values);
}

}  // namespace zoka
