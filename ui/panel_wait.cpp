/*
 * Counts a waiting time-out down frame by frame and hands a ring of dot animations on as each
 * tween ends. `onWake` sets the count that `onFrame` lowers, and `Main` is asked to hide the mask
 * when it runs out. The eight numbered messages all lead through `tweenEnded` to `TweenTo`.
 */
#include "ui/panel_wait.h"

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "shell/main.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

using engine::ui::Tween;

}  // namespace

void PanelWait::remapRefs(const engine::CloneMap& map) {
    PanelWaitLink::remapRefs(map);
    for (Ref<engine::Node>& dot : dots) dot = Ref<engine::Node>(map.node(dot.get()));
}

// `k` may run past the ring but not below 0: after dot 7 the caller asks for 8, which is dot 0.
Tween* PanelWait::tween(int k) const {
    const Ref<engine::Node>& dot = dots[static_cast<std::size_t>(k % kDots)];
    return dot && dot->alive() ? dot->attachment<Tween>() : nullptr;
}

void PanelWait::onWake() {
    // `fTimeout` is read only here, so changing it later does not alter a count already running.
    mTimeout = fTimeout > 0.0f ? fTimeout : kNever;
}

void PanelWait::onFrame() {
    // `kNever` marks both an overlay without a time-out and one whose time-out is spent.
    if (mTimeout >= kNever) return;
    mTimeout -= static_cast<float>(engine::Engine::running().clock().unscaledDeltaTime());
    if (mTimeout >= 0.0f) return;
    // Set before the calls below, so later frames leave at the first test and the connection is
    // closed once.
    mTimeout = kNever;
    if (const Ref<TcpClientLink>& client = Main::globalData()->tcpClient) client->Close();
    Main::isConnectionLost = true;
    Main::HideWaiting(false);
}

// For k = 6, dot 6 is hidden and rewound, dot 7 plays and dot 1 is shown. The shown dot waits two
// more ends before its own tween plays.
void PanelWait::TweenTo(int k, Tween& finished) {
    if (finished.alive()) finished.node()->setActive(false);
    finished.resetToBeginning();
    if (Tween* next = tween(k + 1)) next->playForward();
    if (const Ref<engine::Node>& shown = dots[static_cast<std::size_t>((k + 3) % kDots)];
        shown && shown->alive())
        shown->setActive(true);
}

// An argument that is not a tween is ignored, and the ring does not move on.
void PanelWait::tweenEnded(int k, const Var& tween) {
    if (auto* finished = dynamic_cast<Tween*>(tween.object())) TweenTo(k, *finished);
}

// These names have to match those the template wires to the tweens' ends.
const engine::BehaviourTable& PanelWait::table() const {
    using P = PanelWait;
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<P>()
                                                .message("TweenTo0", &P::TweenTo0)
                                                .message("TweenTo1", &P::TweenTo1)
                                                .message("TweenTo2", &P::TweenTo2)
                                                .message("TweenTo3", &P::TweenTo3)
                                                .message("TweenTo4", &P::TweenTo4)
                                                .message("TweenTo5", &P::TweenTo5)
                                                .message("TweenTo6", &P::TweenTo6)
                                                .message("TweenTo7", &P::TweenTo7)
                                                .build();
    return t;
}

const HostType& PanelWait::staticType() {
    static const HostType type =
        describe<PanelWait>(u"", u"PanelWait", [](TypeBuilder<PanelWait>& b) {
            b.guard(&engine::requireMainThread)
                .base<PanelWaitLink>()
                .field(u"goContent", &PanelWait::goContent)
                .field(u"mTimeout", &PanelWait::mTimeout)
                .staticField(u"fTimeout", &PanelWaitLink::fTimeout);
        });
    return type;
}

}  // namespace zoka
