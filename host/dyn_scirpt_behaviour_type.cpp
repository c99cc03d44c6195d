// What scripts see of DynScirptBehaviour: calls by name and delayed calls
// with 0 to 10 values, the value store and the panel registry.

#include <array>
#include <utility>

#include "core/binder.h"
#include "core/string.h"
#include "engine/node.h"
#include "host/dyn_scirpt_behaviour.h"

namespace zoka {
namespace {

using Self = DynScirptBehaviour;
using Builder = TypeBuilder<Self>;

// Ignores its index and yields T, so expanding it over a pack repeats the type: three indices give
// the parameters Var, Var, Var.
template <std::size_t, class T>
using Each = T;

// MemberCall, DelayMemberCall and ReplaceDelayMemberCall of `sizeof...(I)` values.
template <std::size_t... I>
void bindCallsOf(Builder& b, std::index_sequence<I...>) {
    // Builds one overload of each call for a fixed number of values, since a bound function has a
    // fixed parameter list. With no indices the array is empty and the script passes just the
    // name, plus the delay for the delayed forms.
    b.method(u"MemberCall",
             [](Self& self, std::u16string name, Each<I, Var>... v) {
                 const std::array<Var, sizeof...(I)> values{std::move(v)...};
                 return self.MemberCall(name, values);
             })
        .method(u"DelayMemberCall",
                [](Self& self, std::u16string name, Each<I, Var>... v, float delay) {
                    // The array dies when this lambda returns, long before the delay is over; that
                    // works because an active object's DelayMemberCall copies the values into its
                    // routine.
                    const std::array<Var, sizeof...(I)> values{std::move(v)...};
                    self.DelayMemberCall(std::move(name), values, delay);
                })
        .method(u"ReplaceDelayMemberCall",
                [](Self& self, std::u16string name, Each<I, Var>... v, float delay) {
                    const std::array<Var, sizeof...(I)> values{std::move(v)...};
                    self.ReplaceDelayMemberCall(std::move(name), values, delay);
                });
}

// The fold runs bindCallsOf once per N, in rising order, and each run adds three methods.
template <std::size_t... N>
void bindCalls(Builder& b, std::index_sequence<N...>) {
    (bindCallsOf(b, std::make_index_sequence<N>()), ...);
}

// The getters are wrapped because they take string views: the lambda owns the text from the script
// for the length of the call. The setters take owned strings and bind directly.
void bindStore(Builder& b) {
    b.method(u"SetObject", &Self::SetObject)
        .method(u"GetObject", [](Self& s, std::u16string k, Var d) { return s.GetObject(k, d); })
        .method(u"SetInt", &Self::SetInt)
        .method(u"GetInt", [](Self& s, std::u16string k, std::int32_t d) { return s.GetInt(k, d); })
        .method(u"SetString", &Self::SetString)
        .method(u"GetString",
                [](Self& s, std::u16string k, std::u16string d) { return s.GetString(k, d); })
        .method(u"SetFloat", &Self::SetFloat)
        .method(u"GetFloat", [](Self& s, std::u16string k, float d) { return s.GetFloat(k, d); })
        .method(u"SetBool", &Self::SetBool)
        .method(u"GetBool", [](Self& s, std::u16string k, bool d) { return s.GetBool(k, d); })
        .method(u"Clear", &Self::Clear);
}

// The panel functions return raw pointers; scripts receive counted references instead.
Ref<Self> held(Self* b) {
    return Ref<Self>(b);
}

void bindPanels(Builder& b) {
    using engine::Float3;
    using engine::Node;
    // Lambdas pick the overload by their parameters. ShowHotUpdatePanel with just a file name
    // returns nothing to the script, while the form with a parent returns the panel. NewInstance
    // leaves out position and scale, so a script's panel starts at (0, 0, -5) with scale 1.
    // HasProcessNetwork is read on an instance although its getter ignores it, whereas
    // DsbProcessNetwork is read on the type.
    b.staticMethod(u"GetHotUpdatePanel",
                   [](std::u16string f) { return held(Self::GetHotUpdatePanel(f)); })
        .staticMethod(u"ShowHotUpdatePanel", [](std::u16string f) { Self::ShowHotUpdatePanel(f); })
        .staticMethod(u"ShowHotUpdatePanel",
                      [](std::u16string f, Node* parent) {
                          return held(Self::ShowHotUpdatePanel(f, parent));
                      })
        .staticMethod(u"HideHotUpdatePanel",
                      [](std::u16string f, bool bDel) { Self::HideHotUpdatePanel(f, bDel); })
        .staticMethod(u"isShown", [](std::u16string f) { return Self::isShown(f); })
        .staticMethod(u"isExist", [](std::u16string f) { return Self::isExist(f); })
        .staticMethod(u"isHidden", [](std::u16string f) { return Self::isHidden(f); })
        .staticMethod(u"isNotExist", [](std::u16string f) { return Self::isNotExist(f); })
        .staticMethod(
            u"NewInstance",
            [](std::u16string f, Node* parent) { return held(Self::NewInstance(f, parent)); })
        .staticMethod(u"Init", &Self::Init)
        .staticProperty(u"DsbProcessNetwork", [] { return held(Self::DsbProcessNetwork()); })
        .property(u"HasProcessNetwork", [](const Self&) { return Self::HasProcessNetwork(); });
}

}  // namespace

const HostType& DynScirptBehaviour::staticType() {
    static const HostType type = describe<Self>(u"", u"DynScirptBehaviour", [](Builder& b) {
        // The fields are written straight through, with no setter to react. A new scriptFileName
        // therefore has no effect once the helper exists.
        b.base<ScriptBehaviourLink>()
            .field(u"scriptFileName", &Self::scriptFileName)
            .field(u"keepInMemory", &Self::keepInMemory)
            .field(u"scriptUpdateFPS", &Self::scriptUpdateFPS)
            .field(u"enableOnDrag", &Self::enableOnDrag)
            .property(u"ColliderEnabled", &Self::ColliderEnabled, &Self::setColliderEnabled)
            .method(u"MemberCallByList",
                    [](Self& s, const Ref<List>& list) {
                        // MemberCallByList takes a reference to a list, so a null list is answered
                        // here with an empty value.
                        return list ? s.MemberCallByList(*list) : Var();
                    })
            .method(u"MemberCallEx",
                    [](Self& s, std::u16string text) { return s.MemberCallEx(text); })
            .method(u"ProcessNetMessage", &Self::ProcessNetMessage)
            .method(u"CancelDelayMemberCall",
                    [](Self& s, std::u16string name) { s.CancelDelayMemberCall(name); })
            .method(u"CancelAllDelayMemberCalls", &Self::CancelAllDelayMemberCalls);
        // Eleven indices, 0 to 10, give 33 methods: three kinds of call for each number of values.
        bindCalls(b, std::make_index_sequence<11>());
        bindStore(b);
        bindPanels(b);
    });
    return type;
}
ZOKA_DESCRIBE_AT_START(DynScirptBehaviour::staticType());

}  // namespace zoka
