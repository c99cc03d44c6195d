// What scripts see of background calls: RunAsync with 0 to 9 values,
// CheckFinish and the running switch, the operation and the shared state.

#include <array>
#include <utility>

#include "core/binder.h"
#include "core/collections.h"
#include "core/exception.h"
#include "host/bg_thead_manager.h"
#include "host/dyn_scirpt_behaviour.h"

namespace zoka {
namespace {

using Manager = BgTheadManager;
using Op = AsyncTheadOperation;

// Ignores the index and yields T, so expanding Each<I, Var>... over a pack of indexes repeats Var
// once per index.
template <std::size_t, class T>
using Each = T;

// Binds the one RunAsync overload that takes sizeof...(I) values. The lambda needs a fixed
// parameter list, which the index pack supplies: with I = 0, 1 it takes name, dsb and two Vars.
template <std::size_t... I>
void bindRunAsyncOf(TypeBuilder<Manager>& b, std::index_sequence<I...>) {
    b.staticMethod(u"RunAsync",
                   [](std::u16string name, Ref<DynScirptBehaviour> dsb, Each<I, Var>... v) {
                       const std::array<Var, sizeof...(I)> values{std::move(v)...};
                       return Manager::RunAsync(std::move(name), dsb, values);
                   });
}

// The comma fold calls bindRunAsyncOf once per N, from left to right; N = 0 binds the overload
// without values.
template <std::size_t... N>
void bindRunAsync(TypeBuilder<Manager>& b, std::index_sequence<N...>) {
    (bindRunAsyncOf(b, std::make_index_sequence<N>()), ...);
}

}  // namespace

const HostType& MyThreadParam::staticType() {
    using P = MyThreadParam;
    // Built on the first call and shared afterwards; the language makes the initialization of a
    // local static thread-safe.
    static const HostType type = describe<P>(u"", u"MyThreadParam", [](TypeBuilder<P>& b) {
        // The values go through the locking accessors, while the two retry members are bound as
        // plain fields.
        b.property(u"running", &P::running, &P::setRunning)
            .property(u"iValue", &P::iValue, &P::setIValue)
            .property(u"bValue", &P::bValue, &P::setBValue)
            .property(u"fValue", &P::fValue, &P::setFValue)
            .property(u"strValue", &P::strValue, &P::setStrValue)
            .property(u"doValue", &P::doValue, &P::setDoValue)
            .field(u"retryNextMs", &P::retryNextMs)
            .field(u"retryCount", &P::retryCount);
    });
    return type;
}

const HostType& AsyncTheadOperation::staticType() {
    static const HostType type = describe<Op>(u"", u"AsyncTheadOperation", [](TypeBuilder<Op>& b) {
        b.field(u"dsb", &Op::dsb)
            .field(u"strFuncName", &Op::strFuncName)
            .field(u"callWhenFinished", &Op::callWhenFinished)
            .field(u"mtp", &Op::mtp)
            .field(u"param", &Op::param)
            .method(u"MarkRunning", &Op::MarkRunning)
            .method(u"CanRetry", &Op::CanRetry)
            .method(u"OnError",
                    [](Op& op, const Ref<Exception>& e) {
                        // A null exception becomes an empty text, so the failure still goes
                        // through the retry count.
                        return op.OnError(e ? e->toString()->text() : std::u16string());
                    })
            .method(u"run", &Op::run);
    });
    return type;
}

const HostType& BgTheadManager::staticType() {
    static const HostType type =
        describe<Manager>(u"", u"BgTheadManager", [](TypeBuilder<Manager>& b) {
            b.staticMethod(u"CheckFinish", &Manager::CheckFinish)
                .staticProperty(
                    u"running", [] { return Manager::running.load(); },
                    [](bool v) { Manager::running = v; });
            // Yields N = 0 to 9, ten overloads. The upper end matches kMaxValues, above which run
            // refuses the call, so the two numbers belong together.
            bindRunAsync(b, std::make_index_sequence<10>());
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(MyThreadParam::staticType())
ZOKA_DESCRIBE_AT_START(AsyncTheadOperation::staticType())
ZOKA_DESCRIBE_AT_START(BgTheadManager::staticType())

}  // namespace zoka
