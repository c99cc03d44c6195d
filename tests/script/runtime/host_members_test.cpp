// Host member access: fields, properties, events, static members along the
// base types, indexers, and host delegates offered as global functions.
#include <functional>
#include <utility>

#include "core/array.h"
#include "core/collections.h"
#include "tests/script/runtime/host_binding_fixtures.h"

namespace zoka::hostbind {
namespace {

const ZLType* handle(const HostType& t) {
    return ZLType::From(t);
}

struct HostMembers : ::testing::Test {
    HostEnv h;
    ZLS_Content& c = *h.content;
    RegHelper_TypeFunction& gizmo = h.surface(Gizmo::staticType());
    Ref<Gizmo> g = make<Gizmo>(4);
    Var self{g};

    void SetUp() override {
        Part::made = 0;
        Part::version = 1;
        Gizmo::total = 0;
    }
};

// ---- Instance members ----------------------------------------------------------------------

TEST_F(HostMembers, ReadsFieldsPropertiesAndEvents) {
    g->count = 9;
    ValueRef field = gizmo.MemberValueGet(c, self, u"count");
    EXPECT_EQ(field->type, handle(intT()));
    EXPECT_EQ(field->value.asInt32(), 9);
    ValueRef prop = gizmo.MemberValueGet(c, self, u"Size");
    EXPECT_EQ(prop->type, handle(intT()));
    EXPECT_EQ(prop->value.asInt32(), 4);
    ValueRef event = gizmo.MemberValueGet(c, self, u"Changed");
    EXPECT_EQ(event->type, handle(notifyType()));
    auto* de = event->value.as<DeleEvent>();
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->source.object(), g.get());
    EXPECT_EQ(utf8(de->_event->name), "Changed");
    // A name that is no member, twice.
    EXPECT_EQ(gizmo.MemberValueGet(c, self, u"nothing"), nullptr);
    EXPECT_EQ(gizmo.MemberValueGet(c, self, u"nothing"), nullptr);
    // Every read is a new record.
    EXPECT_NE(gizmo.MemberValueGet(c, self, u"count"), field);
}

TEST_F(HostMembers, WritesConvertToTheMemberType) {
    // A long written to an int field and an int property goes through long.
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"count", Var(std::int64_t{12})));
    EXPECT_EQ(g->count, 12);
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"Size", Var(std::int64_t{13})));
    EXPECT_EQ(g->size, 13);
    // A value that converts to none passes none: the zero of the field.
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"count", Var(std::int64_t{1} << 40)));
    EXPECT_EQ(g->count, 0);
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"label", Var(String::make(u"l"))));
    EXPECT_EQ(utf8(g->label->view()), "l");
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"label", Var()));
    EXPECT_EQ(g->label, nullptr);
    // A Tag does not convert to a string: the field gets none.
    g->label = String::make(u"l");
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"label", Var(make<Tag>(u"t"))));
    EXPECT_EQ(g->label, nullptr);
    // An event write is accepted and changes nothing; no member is refused.
    EXPECT_TRUE(gizmo.MemberValueSet(c, self, u"Changed", Var(std::int32_t{1})));
    EXPECT_EQ(g->changed, nullptr);
    EXPECT_FALSE(gizmo.MemberValueSet(c, self, u"nothing", Var(std::int32_t{1})));
}

TEST_F(HostMembers, WriteFailuresReachTheCaller) {
    errorOf(ErrorKind::FieldAccess, [&] { gizmo.MemberValueSet(c, self, u"serial", Var(1)); });
    // A member of a Gizmo read on an object of another type.
    errorOf(ErrorKind::Argument, [&] { gizmo.MemberValueGet(c, Var(make<Tag>(u"t")), u"count"); });
    errorOf(ErrorKind::Target, [&] { gizmo.MemberValueGet(c, Var(make<Tag>(u"t")), u"Size"); });
    // An overloaded accessor name is ambiguous.
    errorOf(ErrorKind::AmbiguousMatch, [&] { gizmo.MemberValueGet(c, self, u"Twin"); });
}

// Every instance member reached through a null reference is a null-reference
// error, as in C#; the static members of the type stay reachable through it.
TEST_F(HostMembers, InstanceMembersThroughNullAreNullReferences) {
    const Var none;
    const std::vector<ValueRef> one{intRec(1)};
    MethodCache grow;
    gizmo.MemberCall(c, self, u"Grow", one, &grow);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"field read", [&] { gizmo.MemberValueGet(c, none, u"count"); }},
        {"field write", [&] { gizmo.MemberValueSet(c, none, u"count", Var(1)); }},
        {"property read", [&] { gizmo.MemberValueGet(c, none, u"Size"); }},
        {"property write", [&] { gizmo.MemberValueSet(c, none, u"Size", Var(1)); }},
        {"event read", [&] { gizmo.MemberValueGet(c, none, u"Changed"); }},
        {"method call", [&] { gizmo.MemberCall(c, none, u"Grow", one, nullptr); }},
        {"slow method call", [&] { gizmo.MemberCall(c, none, u"Pick", one, nullptr); }},
        {"cached method call", [&] { gizmo.MemberCallCache(c, none, one, grow); }},
        {"indexer read", [&] { gizmo.IndexGet(c, none, Var(1)); }},
        {"indexer write", [&] { gizmo.IndexSet(c, none, Var(1), Var(2)); }},
    };
    for (const auto& [what, access] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(errorOf(ErrorKind::NullReference, access),
                  "Object reference not set to an instance of an object.");
    }
    EXPECT_EQ(g->count, 0);
    EXPECT_EQ(g->size, 5);
    Gizmo::total = 3;
    EXPECT_EQ(gizmo.MemberValueGet(c, none, u"total")->value.asInt32(), 3);
    EXPECT_TRUE(gizmo.MemberValueSet(c, none, u"total", Var(4)));
    EXPECT_EQ(Gizmo::total, 4);
    EXPECT_EQ(gizmo.MemberCall(c, none, u"Twice", one, nullptr)->value.asInt32(), 2);
}

// ---- Static members --------------------------------------------------------------------------

TEST_F(HostMembers, StaticMembersAlongTheBases) {
    Gizmo::total = 5;
    Part::made = 6;
    EXPECT_EQ(gizmo.StaticValueGet(c, u"total")->value.asInt32(), 5);
    // Declared by the base: found through the base's surface.
    ValueRef made = gizmo.StaticValueGet(c, u"made");
    EXPECT_EQ(made->value.asInt32(), 6);
    EXPECT_EQ(made->type, handle(intT()));
    EXPECT_EQ(gizmo.StaticValueGet(c, u"Version")->value.asInt32(), 1);
    EXPECT_TRUE(gizmo.StaticValueSet(c, u"made", Var(std::int64_t{8})));
    EXPECT_EQ(Part::made, 8);
    EXPECT_TRUE(gizmo.StaticValueSet(c, u"Version", Var(std::int32_t{3})));
    EXPECT_EQ(Part::version, 3);
    ValueRef created = gizmo.StaticValueGet(c, u"Created");
    ASSERT_NE(created->value.as<DeleEvent>(), nullptr);
    EXPECT_TRUE(created->value.as<DeleEvent>()->source.isNone());
    // No type of the chain has it: the root refuses it.
    errorOf(ErrorKind::NotImplemented, [&] { gizmo.StaticValueGet(c, u"nothing"); });
    errorOf(ErrorKind::NotImplemented, [&] { gizmo.StaticValueSet(c, u"nothing", Var(1)); });
    // An instance field has no static value.
    errorOf(ErrorKind::Target, [&] { gizmo.StaticValueGet(c, u"count"); });
}

// ---- Indexers ----------------------------------------------------------------------------------

TEST_F(HostMembers, IndexerMethods) {
    gizmo.IndexSet(c, self, Var(std::int64_t{1}), Var(std::int64_t{7}));
    EXPECT_EQ(g->slots[1], 7);
    ValueRef r = gizmo.IndexGet(c, self, Var(std::int32_t{1}));
    EXPECT_EQ(r->type, handle(intT()));
    EXPECT_EQ(r->value.asInt32(), 7);
}

TEST_F(HostMembers, ArrayIndexer) {
    const HostType& arrayType = HostType::arrayOf(types::string());
    auto array = Array::make(types::string(), 3);
    RegHelper_TypeFunction& arrays = h.surface(arrayType);
    arrays.IndexSet(c, Var(array), Var(std::int32_t{2}), Var(String::make(u"two")));
    arrays.IndexSet(c, Var(array), Var(), Var(String::make(u"zero")));
    ValueRef r = arrays.IndexGet(c, Var(array), Var(std::int32_t{2}));
    EXPECT_EQ(r->type, handle(types::string()));
    EXPECT_EQ(textOf(r), "two");
    // A key of none reads element 0.
    EXPECT_EQ(textOf(arrays.IndexGet(c, Var(array), Var())), "zero");
    errorOf(ErrorKind::IndexOutOfRange,
            [&] { arrays.IndexGet(c, Var(array), Var(std::int32_t{3})); });
}

TEST_F(HostMembers, ListIndexerWriteConvertsItsKey) {
    auto list = List::make(intT());
    list->add(Var(std::int32_t{0}));
    list->add(Var(std::int32_t{0}));
    RegHelper_TypeFunction& lists = h.surface(list->hostType());
    lists.IndexSet(c, Var(list), Var(std::int64_t{1}), Var(std::int32_t{5}));
    EXPECT_EQ(list->at(1).asInt32(), 5);
    ValueRef r = lists.IndexGet(c, Var(list), Var(std::int64_t{1}));
    EXPECT_EQ(r->type, handle(intT()));
    EXPECT_EQ(r->value.asInt32(), 5);
}

TEST_F(HostMembers, ATypeWithoutIndexer) {
    RegHelper_TypeFunction& tags = h.surface(Tag::staticType());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(errorOf(ErrorKind::NullReference,
                          [&] { tags.IndexGet(c, Var(make<Tag>(u"t")), Var(std::int32_t{0})); }),
                  "no indexer on Test.Tag");
        errorOf(ErrorKind::NullReference,
                [&] { tags.IndexSet(c, Var(make<Tag>(u"t")), Var(0), Var(0)); });
    }
}

// ---- Host delegates as global functions ------------------------------------------------

struct Fmt final : public Object {
    ZOKA_HOST_CLASS(Fmt)
};

const HostType& Fmt::staticType() {
    static const HostType type = describe<Fmt>(u"Test", u"Fmt", [](TypeBuilder<Fmt>& b) {
        b.staticMethod(u"Join",
                       [](std::int32_t n, std::u16string_view s) {
                           return formatInteger(n) + u"-" + std::u16string(s);
                       })
            .arg(u"n")
            .arg(u"s", Var(String::make(u"abc")));
    });
    return type;
}

const HostType& joinType() {
    static const HostType& t =
        delegateType(u"JoinFn", types::string(), {&intT(), &types::string()});
    return t;
}

TEST_F(HostMembers, GlobalFunctionOverAHostMethod) {
    const MethodInfo& join = Fmt::staticType().ownMethods().front();
    auto fn = make<RegHelper_Function>(reflect::makeDelegate(joinType(), Var(), join));
    EXPECT_EQ(utf8(fn->keyword()), "Join");
    EXPECT_EQ(utf8(RegHelper_Function(fn->dele, u"join").keyword()), "join");
    ValueRef r = fn->Call(c, std::vector{intRec(1)});
    EXPECT_EQ(textOf(r), "1-abc");
    EXPECT_EQ(r->type, handle(types::string()));
    // A third argument is ignored; a long converts to the int parameter.
    EXPECT_EQ(textOf(fn->Call(c, std::vector{longRec(2), strRec(u"x"), intRec(3)})), "2-x");
    // An untyped argument goes through the null type: none.
    EXPECT_EQ(textOf(fn->Call(c, std::vector{intRec(3), nullRec()})), "3-");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { fn->Call(c, {}); }),
              "Missing parameter does not have a default value.\nParameter name: parameters");
    errorOf(ErrorKind::ArgumentNull, [] { RegHelper_Function(nullptr); });
}

}  // namespace
}  // namespace zoka::hostbind
