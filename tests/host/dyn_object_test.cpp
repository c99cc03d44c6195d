// DynObject: the four typed maps, their rename tables, the mask test, the
// copy and the dump.

#include "host/dyn_object.h"

#include "tests/host/host_fixtures.h"

namespace zoka {
namespace {

using engine::LogSeverity;
using test::errorOf;
using test::str;

// Checks DynObject through its public setters and getters, then through its copy, its log line and
// its reflected methods. Int, float, string and object values live apart, so one key can hold a
// value of each kind at once. Keys go through a rename table chosen by kind on both writing and
// reading, so tests that install renames depend on when the tables change relative to the stores
// and reads.
class DynObjectTest : public test::HostData {};

TEST_F(DynObjectTest, EveryBagHasAllFourMaps) {
    // The data type passed to NewInstance does not limit what the bag accepts: even DT_NONE and
    // DT_INT must take all four kinds.
    for (DynObjectDataType dt :
         {DynObjectDataType::DT_NONE, DynObjectDataType::DT_INT, DynObjectDataType::DT_ALL}) {
        Ref<DynObject> bag = DynObject::NewInstance(dt);
        bag->SetInt(u"k", 1);
        bag->SetFloat(u"k", 2.5f);
        bag->SetString(u"k", str(u"three"));
        bag->SetObject(u"k", Var(std::int64_t{4}));
        EXPECT_EQ(bag->GetInt(u"k", 0), 1);
        EXPECT_EQ(bag->GetFloat(u"k", 0), 2.5f);
        EXPECT_EQ(bag->GetString(u"k", {})->toUtf8(), "three");
        EXPECT_EQ(bag->GetObject(u"k", {}).asSigned(), 4);
    }
}

TEST_F(DynObjectTest, MissingKeysGiveTheDefaultsAndSettersReplace) {
    auto bag = make<DynObject>();
    EXPECT_EQ(bag->GetInt(u"a", 7), 7);
    EXPECT_EQ(bag->GetFloat(u"a", 0.5f), 0.5f);
    EXPECT_EQ(bag->GetString(u"a", {}), nullptr);
    EXPECT_EQ(bag->GetObject(u"a", Var(true)).asBool(), true);
    bag->SetInt(u"a", 1);
    bag->SetInt(u"a", 2);
    EXPECT_EQ(bag->GetInt(u"a", 0), 2);
    bag->SetString(u"s", {});
    EXPECT_EQ(bag->GetString(u"s", str(u"d")), nullptr);  // a stored null is a value
}

TEST_F(DynObjectTest, KeysPassTheRenameTableOfTheirKind) {
    rename(RenameSection::Ints, {{u"hp", u"h"}});
    rename(RenameSection::Floats, {{u"hp", u"f"}});
    auto bag = make<DynObject>();
    bag->SetInt(u"hp", 10);
    bag->SetFloat(u"hp", 1.5f);
    EXPECT_EQ(bag->GetInt(u"h", 0), 10);
    EXPECT_EQ(bag->GetFloat(u"f", 0), 1.5f);
    // The getter renames too: hp becomes h on this read, which finds the 10 stored under h.
    EXPECT_EQ(bag->GetInt(u"hp", 0), 10);
}

// The expected results match a signed (stored & mask) > 0. 6 & 4 is 4, so true; 0x80000001 with
// itself keeps the sign bit and is negative, so false, while the same value with mask 1 gives 1,
// so true.
TEST_F(DynObjectTest, MaskTestIsSigned) {
    struct Case {
        std::int32_t stored;
        std::int32_t mask;
        bool set;
    };
    const Case cases[] = {
        {6, 4, true},
        {8, 4, false},
        {0, 0, false},
        {-1, 1, true},
        {static_cast<std::int32_t>(0x80000000u), static_cast<std::int32_t>(0x80000000u), false},
        {static_cast<std::int32_t>(0x80000001u), static_cast<std::int32_t>(0x80000001u), false},
        {static_cast<std::int32_t>(0x80000001u), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto bag = make<DynObject>();
        bag->SetInt(u"m", c.stored);
        EXPECT_EQ(bag->getMask(u"m", c.mask), c.set);
    }
    EXPECT_FALSE(make<DynObject>()->getMask(u"missing", -1));
}

TEST_F(DynObjectTest, CloneCopiesTheMapsAsStored) {
    auto bag = make<DynObject>();
    Ref<DynObject> shared = make<DynObject>();
    bag->SetInt(u"a", 1);
    bag->SetString(u"s", str(u"x"));
    bag->SetObject(u"o", Var(shared));
    bag->SetFloat(u"f", 2.0f);
    // Renames set up after the values were stored: a->b, b->c.
    rename(RenameSection::Ints, {{u"a", u"b"}, {u"b", u"c"}});
    Ref<DynObject> copy = bag->Clone();
    // Emptying the tables makes the reads below use literal keys. Had Clone stored through the
    // renaming setter, the value 1 would now sit under b and GetInt for a would return 0.
    tables_ = {};
    GlobalData::SetRenameTables(tables_);
    EXPECT_EQ(copy->GetInt(u"a", 0), 1);
    EXPECT_EQ(copy->GetInt(u"c", 0), 0);
    EXPECT_EQ(copy->GetString(u"s", {})->toUtf8(), "x");
    EXPECT_EQ(copy->GetObject(u"o", {}).object(), shared.get());  // shared, not copied
    EXPECT_EQ(copy->GetFloat(u"f", 0), 2.0f);
    copy->SetInt(u"a", 5);
    EXPECT_EQ(bag->GetInt(u"a", 0), 1);
}

TEST_F(DynObjectTest, DumpWritesIntsTextsObjectsAndFloatsInOneLine) {
    auto bag = make<DynObject>();
    bag->SetFloat(u"f", 1.5f);
    bag->SetObject(u"o", Var());
    bag->SetString(u"s", str(u"t"));
    bag->SetInt(u"b", 2);
    bag->SetInt(u"a", 1);
    bag->SetObject(u"p", Var(true));
    bag->Dump();
    // The groups come out as ints, strings, objects, floats, whatever order they were set in.
    // Within the ints, b precedes a because it was set first, and a null object leaves nothing
    // after its equals sign.
    EXPECT_EQ(lines(LogSeverity::Information),
              std::vector<std::string>{"[b=2][a=1][s=t][o=][p=True][f=1.5]"});
}

TEST_F(DynObjectTest, ANullKeyIsAnArgumentErrorForScripts) {
    const HostType& type = DynObject::staticType();
    const MethodInfo* get = nullptr;
    for (const MethodInfo* m : type.methods())
        if (m->name == u"GetInt") get = m;
    // Stops the test here if the lookup found nothing, since get is dereferenced below.
    ASSERT_NE(get, nullptr);
    auto bag = make<DynObject>();
    const Var args[] = {Var(), Var(std::int32_t{0})};
    EXPECT_EQ(errorOf([&] { reflect::invoke(*get, Var(bag), args); }), ErrorKind::ArgumentNull);
}

}  // namespace
}  // namespace zoka
