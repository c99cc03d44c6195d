// How new instances of a script class get their member records: each
// instance has records of its own, in declaration order with statics left
// out; a default that is an object is made anew for every instance; and a
// class changed while an initialiser runs leaves that instance with the
// members the class had when it was begun, the next one with the new ones.

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

// A member type whose default is a new object (as a host value type's box)
// or the number 7, counting how often it is asked.
class CountedDefault final : public IZLS_Type {
public:
    CountedDefault(const ZLType* handle, bool boxes) : handle_(handle), boxes_(boxes) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return keyword_; }
    const ZLType* type() const override { return handle_; }
    Var DefValue() override {
        ++asked;
        return boxes_ ? Var(String::make(u"box")) : Var(7);
    }
    Ref<IZLS_Value> MakeValue(const Var&) override { throwError(ErrorKind::NotImplemented); }
    Var ConvertTo(ZLS_Content&, const Var& src, const ZLType*) override { return src; }
    Var Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) override {
        throwError(ErrorKind::NotImplemented);
    }
    bool MathLogic(ZLS_Content&, logictoken, const Var&, const Value&) override {
        throwError(ErrorKind::NotImplemented);
    }
    IZLS_TypeFunction* function() override { return nullptr; }

    int asked = 0;

private:
    const ZLType* handle_;
    bool boxes_;
    std::u16string keyword_ = u"Counted";
};

class InstanceLayoutTest : public CallTest {
protected:
    void declare(std::u16string name, IZLS_Type& type, bool isStatic = false) {
        SType::Member m;
        m.type = TypeRef(&type);
        m.bStatic = isStatic;
        c.stype().members.set(name, std::move(m));
    }
    // The names and values of an instance's records, in order.
    static std::string layout(const Ref<SInstance>& instance) {
        std::string s;
        for (const auto& [name, slot] : *instance->member.index())
            s += utf8(name) + "=" + encode(instance->member.at(slot)->value) + ";";
        return s;
    }

    ScriptClass c{*env, u"C"};
    Ref<CountedDefault> number = make<CountedDefault>(intType(), false);
    Ref<CountedDefault> boxed = make<CountedDefault>(ZLType::From(String::staticType()), true);
};

TEST_F(InstanceLayoutTest, RecordsAreEachInstancesOwnAndObjectDefaultsAreNew) {
    declare(u"n", *number);
    declare(u"s", *number, true);
    declare(u"b", *boxed);
    c.member(u"i", intType(), lit(3));
    Ref<SInstance> one = c.instance(*content);
    Ref<SInstance> two = c.instance(*content);
    EXPECT_EQ(layout(one), "n=Int32:7;b=string:box;i=Int32:3;");
    EXPECT_EQ(layout(two), layout(one));
    for (const char16_t* name : {u"n", u"b", u"i"})
        EXPECT_NE(&c.memberOf(one, name), &c.memberOf(two, name)) << utf8(name);
    EXPECT_NE(c.memberOf(one, u"b").value.object(), c.memberOf(two, u"b").value.object());
    EXPECT_EQ(c.memberOf(one, u"n").type, intType());
    c.memberOf(one, u"n").value = Var(8);
    EXPECT_EQ(c.memberOf(c.instance(*content), u"n").value.asInt32(), 7);
    // The object default is asked for every instance.
    EXPECT_GE(boxed->asked, 3);

    // A member added to the class reaches the instances made after.
    declare(u"m", *number);
    EXPECT_EQ(layout(c.instance(*content)), "n=Int32:7;b=string:box;i=Int32:3;m=Int32:7;");
    EXPECT_EQ(layout(one), "n=Int32:8;b=string:box;i=Int32:3;");
}

// Every writing access moves the members' version on: a layout that comes
// out the same keeps its index, and each real change leaves the instances
// made before it their own names and records.
TEST_F(InstanceLayoutTest, OnlyARealChangeGivesNewInstancesAnotherIndex) {
    declare(u"n", *number);
    Ref<SInstance> first = c.instance(*content);
    (void)c.stype().members.find(u"n");
    Ref<SInstance> same = c.instance(*content);
    EXPECT_EQ(same->member.index(), first->member.index());

    std::vector<Ref<SInstance>> made{first};
    std::vector<std::string> expected{"n=Int32:7;"};
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        declare(name, *number);
        made.push_back(c.instance(*content));
        expected.push_back(expected.back() + utf8(name) + "=Int32:7;");
        EXPECT_NE(made.back()->member.index(), made[made.size() - 2]->member.index());
    }
    same = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(layout(made[i]), expected[i]) << i;
        EXPECT_EQ(made[i]->member.find(u"n")->get()->value.asInt32(), 7) << i;
    }
}

// An initialiser that changes the class and makes an instance of it: the
// instance it runs for keeps the members as they were, records and names
// alike.
TEST_F(InstanceLayoutTest, AClassChangedByAnInitialiserLeavesThatInstanceWhole) {
    declare(u"n", *number);
    bool changed = false;
    Ref<SInstance> nested;
    c.member(u"i", intType(), probe([&](ZLS_Content&) {
                 if (!changed) {
                     changed = true;
                     c.stype().members.clear();
                     declare(u"z", *number);
                     nested = c.instance(*content);
                 }
                 return Value::make(intType(), Var(4));
             }));
    declare(u"k", *number);
    Ref<SInstance> first = c.instance(*content);
    EXPECT_TRUE(changed);
    EXPECT_EQ(layout(first), "n=Int32:7;i=Int32:4;k=Int32:7;");
    EXPECT_EQ(layout(nested), "z=Int32:7;");
    EXPECT_EQ(layout(c.instance(*content)), "z=Int32:7;");
}

}  // namespace
}  // namespace zoka::test
