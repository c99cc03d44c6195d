#include "host/dyn_object.h"

#include "core/binder.h"
#include "core/reflection.h"
#include "host/detail/script_keys.h"
#include "shell/global_data.h"
#include "shell/logger.h"

namespace zoka {
namespace {

template <class V>
V valueOr(const OrderedMap<V>& map, const std::u16string& key, V defaultValue) {
    const V* found = map.find(key);
    return found ? *found : std::move(defaultValue);
}

void appendEntry(std::u16string& out, std::u16string_view key, const Var& value) {
    out += u'[';
    out += key;
    out += u'=';
    if (!value.isNone()) out += reflect::textOf(value)->view();
    out += u']';
}

}  // namespace

DynObject::DynObject(DynObjectDataType) {}

Ref<DynObject> DynObject::NewInstance(DynObjectDataType dt) {
    return make<DynObject>(dt);
}

std::int32_t DynObject::GetInt(std::u16string_view key, std::int32_t iDefault) const {
    return valueOr(mInts, GlobalData::MapIntName(key), iDefault);
}

void DynObject::SetInt(std::u16string_view key, std::int32_t v) {
    mInts.set(GlobalData::MapIntName(key), v);
}

float DynObject::GetFloat(std::u16string_view key, float fDefault) const {
    return valueOr(mFloats, GlobalData::MapFloatName(key), fDefault);
}

void DynObject::SetFloat(std::u16string_view key, float v) {
    mFloats.set(GlobalData::MapFloatName(key), v);
}

Ref<String> DynObject::GetString(std::u16string_view key, Ref<String> strDefault) const {
    return valueOr(mStrings, GlobalData::MapStringName(key), std::move(strDefault));
}

void DynObject::SetString(std::u16string_view key, Ref<String> v) {
    mStrings.set(GlobalData::MapStringName(key), std::move(v));
}

Var DynObject::GetObject(std::u16string_view key, const Var& oDefault) const {
    return valueOr(mObjects, GlobalData::MapObjectName(key), oDefault);
}

void DynObject::SetObject(std::u16string_view key, Var v) {
    mObjects.set(GlobalData::MapObjectName(key), std::move(v));
}

bool DynObject::getMask(std::u16string_view key, std::int32_t mask) const {
    return (mask & GetInt(key, 0)) > 0;
}

// The maps are copied as stored: going through the setters would rename
// every key a second time, and a chain a->b, b->c would move the entry.
Ref<DynObject> DynObject::Clone() const {
    Ref<DynObject> copy = make<DynObject>(DynObjectDataType::DT_ALL);
    copy->mInts = mInts;
    copy->mStrings = mStrings;
    copy->mObjects = mObjects;
    copy->mFloats = mFloats;
    return copy;
}

std::u16string DynObject::DumpText() const {
    std::u16string out;
    for (const auto& [k, v] : mInts) appendEntry(out, k, Var(v));
    for (const auto& [k, v] : mStrings) appendEntry(out, k, Var(v));
    for (const auto& [k, v] : mObjects) appendEntry(out, k, v);
    for (const auto& [k, v] : mFloats) appendEntry(out, k, Var(v));
    return out;
}

void DynObject::Dump() const {
    Logger::LogInfo(DumpText());
}

void DynObject::visitRefs(RefVisitor& v) const {
    for (const auto& [_, s] : mStrings) v.visit(Ref<Object>(s));
    for (const auto& [_, o] : mObjects)
        if (o.isObject()) v.visit(o.ref());
}

void DynObject::clearRefs() {
    const auto strings = std::exchange(mStrings, {});
    const auto objects = std::exchange(mObjects, {});
}

// ---- Binding ------------------------------------------------------------------------------

namespace {

using host::detail::keyOf;
using K = const Ref<String>&;

void bindDynObject(TypeBuilder<DynObject>& b) {
    b.ctor<DynObjectDataType>()
        .staticMethod(u"NewInstance", &DynObject::NewInstance)
        .method(u"GetInt",
                [](const DynObject& o, K k, std::int32_t d) { return o.GetInt(keyOf(k), d); })
        .method(u"SetInt", [](DynObject& o, K k, std::int32_t v) { o.SetInt(keyOf(k), v); })
        .method(u"GetFloat",
                [](const DynObject& o, K k, float d) { return o.GetFloat(keyOf(k), d); })
        .method(u"SetFloat", [](DynObject& o, K k, float v) { o.SetFloat(keyOf(k), v); })
        .method(u"GetString",
                [](const DynObject& o, K k, Ref<String> d) { return o.GetString(keyOf(k), d); })
        .method(u"SetString", [](DynObject& o, K k, Ref<String> v) { o.SetString(keyOf(k), v); })
        .method(u"GetObject",
                [](const DynObject& o, K k, Var d) { return o.GetObject(keyOf(k), d); })
        .method(u"SetObject", [](DynObject& o, K k, Var v) { o.SetObject(keyOf(k), v); })
        .method(u"getMask", [](const DynObject& o, K k,
                               std::int32_t mask) { return o.getMask(keyOf(k), mask); })
        .method(u"Clone", &DynObject::Clone)
        .method(u"Dump", &DynObject::Dump);
}

}  // namespace

const HostType& hostEnumType(DynObjectDataType) {
    static const HostType type = describe<DynObjectDataType>(
        u"", u"DynObjectDataType", [](TypeBuilder<DynObjectDataType>& b) {
            b.value(u"DT_NONE", DynObjectDataType::DT_NONE)
                .value(u"DT_INT", DynObjectDataType::DT_INT)
                .value(u"DT_STRING", DynObjectDataType::DT_STRING)
                .value(u"DT_OBJECT", DynObjectDataType::DT_OBJECT)
                .value(u"DT_FLOAT", DynObjectDataType::DT_FLOAT)
                .value(u"DT_ALL", DynObjectDataType::DT_ALL);
        });
    return type;
}

const HostType& DynObject::staticType() {
    static const HostType type = describe<DynObject>(u"", u"DynObject", &bindDynObject);
    return type;
}

ZOKA_DESCRIBE_AT_START(DynObject::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(DynObjectDataType{}))

}  // namespace zoka
