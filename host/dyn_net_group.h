#pragma once
// DynNetGroup: an ordered list of DynNetObjects built from a JSON array,
// either one a server reply carries under a name inside a table or one given
// as JSON text (the gateway's notices). A group holds references: one object
// may sit in several groups and in the registry of DynNetObject.

#include <cstdint>
#include <string_view>

#include "core/collections.h"
#include "host/dyn_net_object.h"

namespace zoka {

class DynNetGroup final : public Object {
    ZOKA_HOST_CLASS(DynNetGroup)

public:
    DynNetGroup();
    // The objects of the list under `strGrpName` in `ht`, through
    // DynNetObject.CreateOrUpdate(element, bCreate): with `bCreate` true they
    // are registered and an element without "RPCNetID" is left out. A
    // missing entry leaves the group empty; one that is no list also logs
    // "DynNetGroup:ArrayList is null". An element that is no table is an
    // invalid-cast error; empty elements are skipped.
    DynNetGroup(const Ref<Dictionary>& ht, std::u16string_view strGrpName, bool bCreate = true);
    // The objects of a JSON array text, never registered; a text that is no
    // array leaves the group empty and logs the warning above.
    explicit DynNetGroup(const Ref<String>& strJson);

    std::int32_t Count() const;
    // Null at or past the end; a negative index is the list's index error.
    Ref<DynNetObject> GetChild(std::int32_t i) const;
    void Add(const Ref<DynNetObject>& obj);
    // The same objects, in order.
    void Add(const Ref<DynNetGroup>& dng);
    // The first occurrence; nothing when absent.
    void Remove(const Ref<DynNetObject>& obj);
    // With `bUnregedit`, each object leaves the registry first, the last one
    // first; then the group is emptied.
    void Clear(bool bUnregedit);
    // A group of DynNetObject.Clone of every object, in order.
    Ref<DynNetGroup> Clone() const;
    // DynNetObject.Dump of every object: one line each.
    void Dump(std::int32_t logLevel) const;

    void visitRefs(RefVisitor& v) const override;

private:
    void fill(const List& list, bool bCreate);

    Ref<List> mDatas;  // List<DynNetObject>
};

}  // namespace zoka
