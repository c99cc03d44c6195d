// Value records, type handles and the records of script classes.
#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/utf.h"
#include "script/runtime/class_type.h"
#include "script/runtime/stype.h"
#include "script/runtime/value.h"

namespace zoka {
namespace {

// Turns UTF-16 text into a std::string, so the checks below can compare it with plain narrow
// literals.
std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

// Hands out a reference to the shared descriptor, not a copy, because the handle tests compare its
// address.
const HostType& intType() {
    return *types::scalar(Kind::Int32);
}

// Handles are compared as pointers, so two calls to From for one host type must give the same
// address.
TEST(ZLType, OneHandlePerHostType) {
    EXPECT_EQ(ZLType::From(intType()), ZLType::From(intType()));
    EXPECT_NE(ZLType::From(intType()), ZLType::From(*types::scalar(Kind::Int64)));
    EXPECT_EQ(ZLType::From(intType())->type(), &intType());
    // A handle stands for either a host type or a script class, and the accessor for the other one
    // gives null.
    EXPECT_EQ(ZLType::From(intType())->stype(), nullptr);
}

TEST(ZLType, NullHostTypeIsRefused) {
    try {
        // From also takes a script class pointer, so the cast settles which overload a null
        // reaches.
        ZLType::From(static_cast<const HostType*>(nullptr));
        // Reached only if From returns normally; a HostError jumps past it to the handler.
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Argument));
    }
}

TEST(ZLType, TextForms) {
    const ZLType* t = ZLType::From(intType());
    EXPECT_EQ(utf8(t->Name()), "Int32");
    EXPECT_EQ(utf8(t->NameSpace()), "System");
    EXPECT_EQ(utf8(t->ToString()), "System.Int32");
}

TEST(ZLType, ScriptClassHandles) {
    auto a = make<SType>(u"Alpha", u"", u"a.cs", false);
    auto b = make<SType>(u"Beta", u"", u"b.cs", false);
    const ZLType* ha = ZLType::From(a.get());
    EXPECT_EQ(ha, ZLType::From(a.get()));
    EXPECT_NE(ha, ZLType::From(b.get()));
    EXPECT_EQ(ha->stype(), a.get());
    EXPECT_EQ(ha->type(), nullptr);
    // Every script class prints the same text; Name gives the class.
    EXPECT_EQ(utf8(ha->ToString()), "ZOKA.SType");
    EXPECT_EQ(utf8(ZLType::From(b.get())->ToString()), "ZOKA.SType");
    EXPECT_EQ(utf8(ha->Name()), "Alpha");
    // The class's handle is not the handle of its instances' host type.
    EXPECT_NE(ha, ZLType::From(SInstance::staticType()));
}

TEST(ZLType, HandleOutlivesItsClass) {
    // Declared outside the block so that the raw pointer can still be used after the class is
    // gone.
    const ZLType* h;
    {
        // This is the only named reference to the class, and it ends with the block. The handle
        // must outlast it and then report no class, rather than keep a dangling pointer.
        auto s = make<SType>(u"Gone", u"", u"", false);
        h = s->handle();
    }
    EXPECT_EQ(h->stype(), nullptr);
    EXPECT_EQ(utf8(h->Name()), "");
    EXPECT_EQ(utf8(h->ToString()), "ZOKA.SType");
}

// The text is the type in angle brackets followed by the value. A missing type prints as <null>,
// while a missing value adds nothing, so a typed record without a value ends at the bracket.
TEST(Value, TextForms) {
    struct Case {
        ValueRef record;
        const char* text;
    };
    const Case cases[] = {
        {Value::make(ZLType::From(intType()), Var(std::int32_t{5})), "<System.Int32>5"},
        {Value::make(), "<null>"},
        {Value::make(nullptr, Var(String::make(u"abc"))), "<null>abc"},
        {Value::make(ZLType::From(types::string()), Var()), "<System.String>"},
        {Value::make(ZLType::From(*types::scalar(Kind::Bool)), Var(true)), "<System.Boolean>True"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.record->ToString()), c.text);
}

TEST(Value, SharedRecords) {
    // Both calls give the same record, and records can be written through any holder, so changing
    // this one would change the constant for everyone.
    EXPECT_EQ(Value::One().get(), Value::One().get());
    EXPECT_EQ(Value::One()->type, ZLType::From(intType()));
    EXPECT_EQ(Value::One()->value.kind(), Kind::Int32);
    EXPECT_EQ(Value::One()->value.asInt32(), 1);
    EXPECT_EQ(Value::OneMinus()->value.asInt32(), -1);
    EXPECT_EQ(Value::Void()->type, ZLType::From(types::voidType()));
    EXPECT_TRUE(Value::Void()->value.isNone());
    EXPECT_EQ(Value::One()->breakBlock, kBlockNormal);
}

// Copying a ValueRef shares the record instead of duplicating it: the 7 written through one holder
// replaces the 1 seen through the other.
TEST(Value, ARecordIsSharedByItsHolders) {
    ValueRef variable = Value::make(ZLType::From(intType()), Var(std::int32_t{1}));
    ValueRef reader = variable;
    variable->value = Var(std::int32_t{7});
    EXPECT_EQ(reader->value.asInt32(), 7);
}

TEST(Value, FromConstantLeaf) {
    auto leaf = ZLS_Value_Value::of(std::int32_t{3});
    ValueRef r = Value::FromIZLS_Value(*leaf);
    EXPECT_EQ(r->type, leaf->type());
    EXPECT_EQ(r->value.asInt32(), 3);
    EXPECT_EQ(r->breakBlock, kBlockNormal);
}

TEST(SType, Records) {
    SType s(u"Hero", u"", u"hero.cs", true);
    EXPECT_EQ(utf8(s.Name), "Hero");
    EXPECT_EQ(utf8(s.filename), "hero.cs");
    EXPECT_TRUE(s.bInterface);
    EXPECT_TRUE(s.functions.empty());
    EXPECT_TRUE(s.members.empty());
    EXPECT_TRUE(s.deles.empty());
    EXPECT_FALSE(s.staticMemberInstance.has_value());
    EXPECT_FALSE(s.contentMemberCalc);
    // The full name starts with a dot here, so it does not equal the bare Name.
    EXPECT_EQ(utf8(s.FullName()), ".Hero");
    s.EmbDebugToken({Token{u"x", 0, 1, TokenType::IDENTIFIER}});
    ASSERT_EQ(s.tokenlist.size(), 1u);
}

// The names are set out of alphabetical order on purpose: a sorted container would give alpha,
// mid, zeta and fail.
TEST(SType, MemberDeclarationOrderIsKept) {
    SType s(u"C", u"", u"", false);
    for (const char16_t* name : {u"zeta", u"alpha", u"mid"}) s.members.set(name, SType::Member{});
    std::vector<std::string> order;
    for (const auto& [name, _] : s.members) order.push_back(utf8(name));
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

// The signature lists type names joined by commas, return type first, then parameters in the order
// they were added. Parameter names do not appear in it.
TEST(SType, ParamSign) {
    auto intClass = make<ZLS_Type_Class>(u"Pos", false, u"");
    auto other = make<ZLS_Type_Class>(u"Size", false, u"");
    SType::Function f;
    f._returntype = intClass;
    f.addParameter(Ident::of(u"a"), other);
    f.addParameter(Ident::of(u"b"), intClass);
    EXPECT_EQ(utf8(f.GetParamSign()), "Pos,Size,Pos");
    // Without a return type its place stays empty but the comma remains, so the parameters keep
    // their positions.
    f._returntype = nullptr;
    EXPECT_EQ(utf8(f.GetParamSign()), ",Size,Pos");
}

TEST(MethodCache, StartsEmpty) {
    MethodCache c;
    EXPECT_EQ(c.info, nullptr);
    EXPECT_FALSE(c.cachefail);
    EXPECT_FALSE(c.slow);
}

TEST(DeleFunction, KeepsWhatItIsGiven) {
    auto s = make<SType>(u"C", u"", u"", false);
    auto i = make<SInstance>();
    DeleFunction f(s, i, u"Run");
    EXPECT_EQ(f.calltype, s);
    EXPECT_EQ(f.callthis, i);
    EXPECT_EQ(utf8(f.function), "Run");
    // The host type's name is spelled differently from the C++ class, so renaming the class must
    // not change this text.
    EXPECT_EQ(utf8(f.hostType().fullName()), "ZOKA.DeleFunction");
}

}  // namespace
}  // namespace zoka
