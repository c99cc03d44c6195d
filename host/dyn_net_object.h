#pragma once
// DynNetObject: the data object through which scripts and host code read and
// write server data. It is a table of named values (the JSON reader's tree:
// texts, doubles, booleans, none, nested tables, lists, or any host object
// stored with SetObject), with typed accessors, bit masks, nested tables,
// times, and a process-wide registry keyed by the object's RPCNetID text.
//
// The typed accessors pass their key through the store's rename table of
// their value kind first (GetInt through GlobalData.MapIntName, and so on);
// the mask, time and "PRCMask" operations take the key as it is. The name
// that comes out is used both to look up and to store.
//
// Conversions are the platform's (Convert.ToInt32 and its kin): a number is
// rounded half to even, a text parsed as a decimal number, true and false are
// 1 and 0, none is 0, anything out of range an overflow error. A text
// accessor wants a text (or none, giving null); any other value is an
// invalid-cast error.
//
// The registry has a lock of its own, taken only around its map: objects are
// created and updated from scripts, which may run on script threads. The
// objects themselves take no lock.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/collections.h"
#include "core/date_time.h"
#include "core/string.h"

namespace zoka {

class DynNetObject final : public Object {
    ZOKA_HOST_CLASS(DynNetObject)

public:
    // ClassID 0, RPCNetID "0,0", an empty table; not registered.
    DynNetObject();
    // Takes `ht` itself as its table (no copy): RPCNetID is the text under
    // "RPCNetID" (null when there is none; an invalid-cast error when it is
    // no text) and ClassID the int under "ClassID" (0 when missing).
    explicit DynNetObject(Ref<Dictionary> ht);
    // The decoded JSON object; a text that is no JSON object gives an empty
    // table and a warning. ClassID 0, RPCNetID "0,0"; not registered.
    explicit DynNetObject(const Ref<String>& json);

    std::int32_t ClassID = 0;
    Ref<String> RPCNetID;

    // ---- Registry. ----
    // With `bCreate` false, a new unregistered object of `ht`. Otherwise the
    // object registered under the "RPCNetID" of `ht`: merged with `ht` when
    // its ClassID matches, else replaced by a new registered one; null when
    // `ht` has no or an empty "RPCNetID".
    static Ref<DynNetObject> CreateOrUpdate(const Ref<Dictionary>& ht, bool bCreate);
    // Removes whatever is registered under the RPCNetID of `dno`; nothing
    // when that is null (or `dno` is), so a walk over many objects never
    // stops halfway.
    static void Delete(const Ref<DynNetObject>& dno);
    static void ClearAll();

    void SetData(const Ref<Dictionary>& ht);  // a copy of `ht` (one level)
    void Merge(const Ref<Dictionary>& ht);    // every entry of `ht` written in
    // Same ClassID, RPCNetID "clone", a copy of the table; not registered.
    Ref<DynNetObject> Clone() const;

    // ---- Typed accessors (renamed keys). ----
    std::int32_t GetInt(std::u16string_view key, std::int32_t iDefault) const;
    void SetInt(std::u16string_view key, std::int32_t v);
    Ref<String> GetString(std::u16string_view key, const Ref<String>& strDefault) const;
    void SetString(std::u16string_view key, const Ref<String>& v);
    float GetFloat(std::u16string_view key, float fDefault) const;
    void SetFloat(std::u16string_view key, float v);
    Var GetObject(std::u16string_view key, const Var& oDefault) const;
    void SetObject(std::u16string_view key, const Var& v);
    // "k,v k,v ...": pieces split at blanks, each of exactly two parts
    // added when its key is new; other pieces skipped.
    Ref<Dictionary> getDictionary(std::u16string_view key, const Ref<String>& strDefault) const;
    // "a,b,c" as ints; an empty piece is a format error.
    Ref<List> getList(std::u16string_view key, const Ref<String>& strDefault) const;

    // ---- Times: Unix times shown on the server's clock. ----
    // Whole seconds from now to the time under `key`; negative when past.
    std::int32_t GetTimeLeft(std::u16string_view key, std::int32_t iDefault) const;
    // The local date-time of the time under `key`; now when missing.
    Ref<DateTime> GetDateTime(std::u16string_view key) const;

    // ---- Masks. Shift counts are masked as the platform masks them: a
    // 32-bit mask by & 31, a 64-bit one by & 63. ----
    bool GetMask(std::u16string_view key, std::int32_t bit, bool bDefault) const;
    void SetMask(std::u16string_view key, std::int32_t bit, bool b);
    bool GetMask64(std::u16string_view key, std::int32_t bit, bool bDefault) const;
    void SetMask64(std::u16string_view key, std::int32_t bit, bool b);
    // Bits 0..62 under key + "1", 63..125 under key + "2", and so on.
    bool GetMaskEx(std::u16string_view key, std::int32_t bit, bool bDefault) const;
    void SetMaskEx(std::u16string_view key, std::int32_t bit, bool b);

    // ---- Nested tables (key2 a text, or an int as its decimal text). ----
    Var GetMapObject(std::u16string_view key, std::u16string_view key2, const Var& oDefault) const;
    void SetMapObject(std::u16string_view key, std::u16string_view key2, const Var& v);
    std::int32_t GetMapInt(std::u16string_view key, std::u16string_view key2,
                           std::int32_t iDefault) const;
    void SetMapInt(std::u16string_view key, std::u16string_view key2, std::int32_t v);
    bool getBoolMapInKey(std::u16string_view key, std::u16string_view key2) const;
    std::int32_t GetMapTimeLeft(std::u16string_view key, std::u16string_view key2,
                                std::int32_t iDefault) const;
    Ref<String> GetMapString(std::u16string_view key, std::u16string_view key2,
                             const Ref<String>& strDefault) const;
    void SetMapString(std::u16string_view key, std::u16string_view key2, const Ref<String>& v);

    // ---- "PRCMask": a text of comma-separated ints. ----
    Ref<List> GetPRCMaskList() const;
    bool HasPRCMask(std::int32_t mask) const;

    // One line of "[key=value]" entries: information at level 0, warning at
    // 1, error at any other level.
    void Dump(std::int32_t logLevel) const;

    // In place, by "SortName" (culture order, case-sensitive); not stable.
    static void SortListByNameASC(const Ref<List>& list);
    static void SortListByNameDESC(const Ref<List>& list);

    void visitRefs(RefVisitor& v) const override;

private:
    // The text of one value in a dump: null for none, a List<int> and a
    // Dictionary<int,int> as "1,2,3" and "1,2 3,4", else its text.
    static Ref<String> ObjectToString(const Var& value);
    std::u16string DumpText() const;
    std::optional<Var> find(std::u16string_view name) const;
    void store(std::u16string_view name, Var value);
    std::uint32_t mask32(std::u16string_view key) const;
    std::uint64_t mask64(std::u16string_view key) const;
    Ref<Dictionary> nestedTable(std::u16string_view key) const;
    Ref<String> prcMaskText() const;

    Ref<Dictionary> mData;
};

}  // namespace zoka
