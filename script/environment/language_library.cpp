#include "script/environment/language_library.h"

#include <array>

#include "core/array.h"
#include "core/collections.h"
#include "core/culture_info.h"
#include "core/date_time.h"
#include "core/enumerator_object.h"
#include "core/exception.h"
#include "core/lib_convert.h"
#include "core/lib_math.h"
#include "core/queue.h"
#include "core/sorted_dictionary.h"
#include "core/string_builder.h"
#include "core/system_delegates.h"
#include "core/time_span.h"
#include "core/time_zone.h"
#include "script/runtime/keyword_alias.h"
#include "script/runtime/reg_helper_type.h"

namespace zoka {
namespace {

// The truth values with the members of the host's Boolean (ToString,
// CompareTo, Parse) and conversion to object, which the environment's own
// truth type refuses; a member or field without value still starts false.
class TruthBinding final : public RegHelper_Type {
public:
    TruthBinding() : RegHelper_Type(*types::scalar(Kind::Bool), u"bool", false) {}
    Var DefValue() override { return Var(false); }
};

enum class How {
    Host,   // a plain binding of the host type under the keyword
    Kept,   // the environment's own type, bound only when it has none
    Alias,  // the keyword of `type` in the next column names the same type
    Truth,  // the truth-value binding above
};

struct Entry {
    How how;
    std::u16string_view keyword;
    const HostType& (*type)();
};

const HostType& scalar(Kind k) {
    return *types::scalar(k);
}
const HostType& string() {
    return types::string();
}
const HostType& object() {
    return types::object();
}
template <Kind K>
const HostType& s() {
    return scalar(K);
}
template <const HostType& (*E)()>
const HostType& arrayOf() {
    return HostType::arrayOf(E());
}
template <const HostType& (*E)()>
const HostType& listOf() {
    return List::typeOf(E());
}
template <const HostType& (*K)(), const HostType& (*V)()>
const HostType& dictionaryOf() {
    return Dictionary::typeOf(K(), V());
}
template <const HostType& (*K)(), const HostType& (*V)()>
const HostType& sortedOf() {
    return SortedDictionary::typeOf(K(), V());
}
template <const HostType& (*K)(), const HostType& (*V)()>
const HostType& pairOf() {
    const HostType* args[] = {&K(), &V()};
    return HostType::construct(KeyValue::pairDefinition(), args);
}
template <const HostType& (*E)()>
const HostType& queueOf() {
    return Queue::typeOf(E());
}

constexpr auto Int = &s<Kind::Int32>;
constexpr auto Long = &s<Kind::Int64>;
constexpr auto Float = &s<Kind::Single>;
constexpr auto Double = &s<Kind::Double>;
constexpr auto Bool = &s<Kind::Bool>;
constexpr auto Byte = &s<Kind::Byte>;
constexpr auto Char = &s<Kind::Char>;
constexpr auto Str = &string;
constexpr auto Obj = &object;

template <int N>
const HostType& actionOf() {
    return delegates::actionDefinition(N);
}
template <int N>
const HostType& funcOf() {
    return delegates::funcDefinition(N);
}

const HostType& listOfInts() {
    return List::typeOf(Int());
}
const HostType& dayOfWeek() {
    return hostEnumType(DayOfWeek{});
}

// The table, in registration order.
constexpr std::array<Entry, 78> kTable{{
    // Basic values.
    {How::Kept, u"object", Obj},
    {How::Kept, u"char", Char},
    {How::Truth, u"bool", Bool},
    {How::Kept, u"string", Str},
    {How::Alias, u"String", Str},
    {How::Kept, u"ushort", &s<Kind::UInt16>},
    // Arrays of every basic value.
    {How::Host, u"int[]", &arrayOf<Int>},
    {How::Host, u"string[]", &arrayOf<Str>},
    {How::Host, u"float[]", &arrayOf<Float>},
    {How::Host, u"double[]", &arrayOf<Double>},
    {How::Host, u"byte[]", &arrayOf<Byte>},
    {How::Host, u"long[]", &arrayOf<Long>},
    {How::Host, u"char[]", &arrayOf<Char>},
    {How::Host, u"object[]", &arrayOf<Obj>},
    {How::Host, u"bool[]", &arrayOf<Bool>},
    {How::Host, u"sbyte[]", &arrayOf<s<Kind::SByte>>},
    {How::Host, u"short[]", &arrayOf<s<Kind::Int16>>},
    {How::Host, u"ushort[]", &arrayOf<s<Kind::UInt16>>},
    {How::Host, u"uint[]", &arrayOf<s<Kind::UInt32>>},
    {How::Host, u"ulong[]", &arrayOf<s<Kind::UInt64>>},
    // The untyped collections.
    {How::Host, u"ArrayList", &List::arrayListType},
    {How::Host, u"Hashtable", &Dictionary::hashtableType},
    // Generic collections: the open definitions, then common instances.
    {How::Kept, u"List", &List::definition},
    {How::Kept, u"Dictionary", &Dictionary::definition},
    {How::Host, u"SortedDictionary", &SortedDictionary::definition},
    {How::Host, u"KeyValuePair", &KeyValue::pairDefinition},
    {How::Host, u"Queue", &Queue::definition},
    {How::Host, u"List<int>", &listOf<Int>},
    {How::Host, u"List<String>", &listOf<Str>},
    {How::Host, u"List<string>", &listOf<Str>},
    {How::Host, u"List<float>", &listOf<Float>},
    {How::Host, u"List<double>", &listOf<Double>},
    {How::Host, u"List<long>", &listOf<Long>},
    {How::Host, u"List<bool>", &listOf<Bool>},
    {How::Host, u"List<byte>", &listOf<Byte>},
    {How::Host, u"List<object>", &listOf<Obj>},
    {How::Host, u"List<List<int>>", &listOf<listOfInts>},
    {How::Host, u"Dictionary<int,int>", &dictionaryOf<Int, Int>},
    {How::Host, u"Dictionary<int,string>", &dictionaryOf<Int, Str>},
    {How::Host, u"Dictionary<string,string>", &dictionaryOf<Str, Str>},
    {How::Host, u"Dictionary<string,int>", &dictionaryOf<Str, Int>},
    {How::Host, u"Dictionary<int,float>", &dictionaryOf<Int, Float>},
    {How::Host, u"Dictionary<string,float>", &dictionaryOf<Str, Float>},
    {How::Host, u"Dictionary<int,object>", &dictionaryOf<Int, Obj>},
    {How::Host, u"Dictionary<string,object>", &dictionaryOf<Str, Obj>},
    {How::Host, u"Dictionary<int,long>", &dictionaryOf<Int, Long>},
    {How::Host, u"Dictionary<int,List<int>>", &dictionaryOf<Int, listOfInts>},
    {How::Host, u"SortedDictionary<int,int>", &sortedOf<Int, Int>},
    {How::Host, u"SortedDictionary<int,string>", &sortedOf<Int, Str>},
    {How::Host, u"SortedDictionary<string,int>", &sortedOf<Str, Int>},
    {How::Host, u"SortedDictionary<string,string>", &sortedOf<Str, Str>},
    {How::Host, u"KeyValuePair<int,int>", &pairOf<Int, Int>},
    {How::Host, u"KeyValuePair<int,string>", &pairOf<Int, Str>},
    {How::Host, u"KeyValuePair<string,int>", &pairOf<Str, Int>},
    {How::Host, u"KeyValuePair<string,string>", &pairOf<Str, Str>},
    {How::Host, u"Queue<int>", &queueOf<Int>},
    {How::Host, u"Queue<string>", &queueOf<Str>},
    {How::Host, u"Queue<object>", &queueOf<Obj>},
    // The platform's delegate types, for scripts that keep delegates in
    // their own variables and collections. A generic keyword with another
    // number of arguments finds the definition by its platform name.
    {How::Host, u"Action", &delegates::plainAction},
    {How::Host, u"Action`1", &actionOf<1>},
    {How::Host, u"Action`2", &actionOf<2>},
    {How::Host, u"Action`3", &actionOf<3>},
    {How::Host, u"Func", &funcOf<1>},
    {How::Host, u"Func`2", &funcOf<2>},
    {How::Host, u"Func`3", &funcOf<3>},
    {How::Host, u"Func`4", &funcOf<4>},
    {How::Host, u"Predicate", &delegates::predicateDefinition},
    {How::Host, u"Comparison", &delegates::comparisonDefinition},
    // Conversions, maths, culture, text buffers, dates and times.
    {How::Host, u"Convert", &lib::convertType},
    {How::Host, u"Math", &lib::mathType},
    {How::Host, u"CultureInfo", &CultureInfo::staticType},
    {How::Host, u"StringBuilder", &StringBuilder::staticType},
    {How::Host, u"DateTime", &DateTime::staticType},
    {How::Host, u"TimeSpan", &TimeSpan::staticType},
    {How::Host, u"TimeZone", &TimeZone::staticType},
    {How::Host, u"DayOfWeek", &dayOfWeek},
    // Iteration.
    {How::Host, u"IEnumerator", &EnumeratorObject::enumeratorInterface},
    {How::Host, u"IEnumerable", &EnumeratorObject::enumerableInterface},
}};

void registerEntry(IZLS_Environment& env, const Entry& e) {
    switch (e.how) {
        case How::Host:
            env.RegType(RegHelper_Type::MakeType(e.type(), e.keyword));
            return;
        case How::Kept:
            if (!env.GetTypeByKeywordQuiet(e.keyword))
                env.RegType(RegHelper_Type::MakeType(e.type(), e.keyword));
            return;
        case How::Truth:
            env.RegType(make<TruthBinding>());
            return;
        case How::Alias: {
            IZLS_Type* original = env.GetType(ZLType::From(e.type()));
            TypeRef kept(original);
            env.RegType(make<KeywordAlias>(std::u16string(e.keyword), kept));
            // The handle goes back to the original: only the keyword is new.
            env.RegType(kept);
            return;
        }
    }
}

}  // namespace

void registerLanguageLibrary(IZLS_Environment& env) {
    for (const Entry& e : kTable) registerEntry(env, e);
    // Every exception kind of the host, under its own name, so that scripts
    // catch them by type.
    for (int k = 0; k < kErrorKindCount; ++k) {
        const HostType& type = Exception::typeOf(static_cast<ErrorKind>(k));
        env.RegType(RegHelper_Type::MakeType(type, type.name()));
    }
}

}  // namespace zoka
