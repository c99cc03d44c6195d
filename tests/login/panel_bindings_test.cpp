// The popups, panels and banners as scripts reach them: through their
// described members, called by reflection.

#include "core/exception.h"
#include "core/reflection.h"
#include "host/dyn_net_group.h"
#include "login/horse_light.h"
#include "login/notice_popup.h"
#include "login/server_popup.h"
#include "shell/host_values.h"
#include "tests/login/panel_fixture.h"

namespace zoka::test {
namespace {

using login::PanelVQHorseLight;

// Calls the member `name` of `args.size()` parameters whose first
// parameter has the type `first` (any when none), searched from `type` up.
Var call(const HostType& type, const Var& self, std::u16string_view name, std::vector<Var> args,
         const HostType* first = nullptr) {
    // Goes from the type itself up through its bases, so a member of the derived type is found
    // before one of the same shape in a base.
    for (const HostType* t = &type; t; t = t->base()) {
        for (const MethodInfo* m : t->methods()) {
            if (m->name != name || m->params.size() != args.size()) continue;
            // The sizes already match here, so params[0] exists as long as a caller that gives
            // `first` passes at least one argument.
            if (first && m->params[0].type != first) continue;
            return reflect::invoke(*m, self, args);
        }
    }
    ADD_FAILURE() << "no member of " << args.size() << " arguments";
    return {};
}

// Builds a host list with String elements, the form in which a script hands over texts.
Ref<List> texts(std::initializer_list<std::u16string> items) {
    Ref<List> list = List::make(String::staticType());
    for (const auto& s : items) list->add(Var(String::make(s)));
    return list;
}

class PanelBindingsTest : public PanelTest {};

TEST_F(PanelBindingsTest, ScriptsQueueBannerTextsWithOrWithoutIcons) {
    const HostType& type = PanelVQHorseLight::staticType();
    const HostType& list = hostListType<std::u16string>();
    // The member is static, so the object is an empty Var. Three texts meet one icon: "a" takes
    // "i", and the texts left over get an empty icon.
    call(type, Var(), u"AddHorseLight",
         {Var(Ref<Object>(texts({u"a", u"b", u"c"}))), Var(Ref<Object>(texts({u"i"})))});
    // Two overloads take one argument, so the parameter type has to choose between the list and
    // the single text.
    call(type, Var(), u"AddHorseLight", {Var(Ref<Object>(texts({u"d"})))}, &list);
    call(type, Var(), u"AddHorseLight", {Var(String::make(u"e"))}, &String::staticType());
    Lines queued;
    for (const auto& e : PanelVQHorseLight::mHorseLight)
        queued.push_back(u8(e->msg) + ":" + u8(e->icon));
    EXPECT_EQ(queued, (Lines{"a:i", "b:", "c:", "d:", "e:"}));
    // A null list is the null-reference error, and queues nothing.
    EXPECT_THROW(call(type, Var(), u"AddHorseLight", {Var()}, &list), HostError);
    EXPECT_EQ(PanelVQHorseLight::mHorseLight.size(), 5u);
}

TEST_F(PanelBindingsTest, ScriptsSetATabsIndexAndReadANoticePart) {
    engine.templates().add(std::string(login::OneServerSelect::kTemplate),
                           [](engine::Node& root) { root.add<login::OneServerSelect>(); });
    login::OneServerSelect* tab = login::OneServerSelect::NewInstance(nullptr, 1, u"East");
    ASSERT_NE(tab, nullptr);
    // The number in the node's name fits 2147483647 minus the index in 32 bits: for -5 that is
    // 2147483652, which wraps to -2147483644.
    call(login::OneServerSelect::staticType(), Var(Ref<Object>(Ref<login::OneServerSelect>(tab))),
         u"set_serverIndex", {Var(std::int32_t{-5})});
    EXPECT_EQ(tab->node()->name(), "OneServerSelect-2147483644");

    Main::globalData()->SetObject(
        u"NewNotice",
        Var(Ref<Object>(make<DynNetGroup>(String::make(
            u"[{\"id\":1,\"sonNewsNum\":1,\"sonTitle_1\":\"T\",\"sonContent_1\":\"C\"}]")))));
    auto& popup = engine.world().create("PanelNotice").add<login::PanelNotice>();
    // Called directly, with no frame run, so the notices must already be stored; the part is read
    // from what this call loaded.
    ASSERT_TRUE(popup.LoadData());
    const Var part =
        call(login::PanelNotice::staticType(), Var(Ref<Object>(Ref<login::PanelNotice>(&popup))),
             u"GetSonNewsTitleAndContent", {Var(std::int32_t{1}), Var(std::int32_t{1})});
    // The result has to be a host string, since that is what a script would receive.
    ASSERT_NE(part.as<String>(), nullptr);
    EXPECT_EQ(u8(part.as<String>()->text()),
              "[b73d00]\u3000\u3000T[-] \n[775739]\u3000\u3000C[-] \n");
}

}  // namespace
}  // namespace zoka::test
