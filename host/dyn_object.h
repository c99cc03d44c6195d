#pragma once
// DynObject: a bag of named values in four typed maps (int, float, text and
// object). Background script calls and script threads hand one to scripts,
// and it is what the OnEvenDynObject event carries.
//
// Every key first passes the rename table of its value kind held by the
// store (GlobalData.MapIntName and so on), on reads and writes alike. Each
// map keeps the order its keys were first added in, which is the order Dump
// and Clone walk.
//
// No lock: a bag handed to another thread is used by that thread alone
// while it has it.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/object.h"
#include "core/string.h"
#include "core/var.h"
#include "script/runtime/ordered_map.h"

namespace zoka {

// The flags a bag is made with. They do not limit which maps exist.
enum class DynObjectDataType : std::int32_t {
    DT_NONE = 0,
    DT_INT = 1,
    DT_STRING = 2,
    DT_OBJECT = 4,
    DT_FLOAT = 8,
    DT_ALL = 15,
};
const HostType& hostEnumType(DynObjectDataType);

class DynObject final : public Object {
    ZOKA_HOST_CLASS(DynObject)

public:
    // All four maps exist, whatever `dt` holds: every accessor relies on them.
    explicit DynObject(DynObjectDataType dt = DynObjectDataType::DT_ALL);
    static Ref<DynObject> NewInstance(DynObjectDataType dt);

    std::int32_t GetInt(std::u16string_view key, std::int32_t iDefault) const;
    void SetInt(std::u16string_view key, std::int32_t v);
    float GetFloat(std::u16string_view key, float fDefault) const;
    void SetFloat(std::u16string_view key, float v);
    Ref<String> GetString(std::u16string_view key, Ref<String> strDefault) const;
    void SetString(std::u16string_view key, Ref<String> v);
    Var GetObject(std::u16string_view key, const Var& oDefault) const;
    void SetObject(std::u16string_view key, Var v);

    // Whether `mask` AND the int under `key` (0 when missing) is above zero
    // as a signed value.
    bool getMask(std::u16string_view key, std::int32_t mask) const;

    // A copy holding every entry under the key it is stored under; object
    // values are shared.
    Ref<DynObject> Clone() const;

    // One information line: "[key=value]" for every int, text, object and
    // float entry, in that order.
    void Dump() const;

    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    std::u16string DumpText() const;

    OrderedMap<std::int32_t> mInts;
    OrderedMap<float> mFloats;
    OrderedMap<Ref<String>> mStrings;
    OrderedMap<Var> mObjects;
};

}  // namespace zoka
