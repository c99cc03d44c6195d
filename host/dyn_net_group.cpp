/*
 * Keeps an ordered list of objects and fills it from a server table or a JSON text. Both loading
 * constructors find a list and pass it to fill, which turns each table into a DynNetObject through
 * CreateOrUpdate. The other methods work on that same list, and those that walk it take a copy of
 * the items first. The script binding at the end adds the check for null names.
 */
#include "host/dyn_net_group.h"

#include "core/binder.h"
#include "host/detail/script_keys.h"
#include "host/messages.h"
#include "shell/json_ex.h"
#include "shell/logger.h"

namespace zoka {
namespace {

Ref<List> objectList() {
    return List::make(DynNetObject::staticType());
}

}  // namespace

// The other constructors delegate here, so mDatas is set even when they return early.
DynNetGroup::DynNetGroup() : mDatas(objectList()) {}

DynNetGroup::DynNetGroup(const Ref<Dictionary>& ht, std::u16string_view strGrpName, bool bCreate)
    : DynNetGroup() {
    // 1. No table, or no entry of that name: empty, quietly.
    if (!ht) return;
    const std::optional<Var> entry = ht->find(Var(String::make(std::u16string(strGrpName))));
    if (!entry) return;
    // 2. An entry that is no list.
    const auto* list = entry->as<List>();
    if (!list) {
        Logger::LogWarning(host::msg::kGroupNotAList);
        return;
    }
    // 3 and 4. The elements, in order.
    fill(*list, bCreate);
}

DynNetGroup::DynNetGroup(const Ref<String>& strJson) : DynNetGroup() {
    // tree has to stay in scope while fill runs, because list is a plain pointer to what it holds.
    const Var tree = JsonEx::decode(strJson);
    const auto* list = tree.as<List>();
    if (!list) {
        Logger::LogWarning(host::msg::kGroupNotAList);
        return;
    }
    fill(*list, false);
}

void DynNetGroup::fill(const List& list, bool bCreate) {
    for (const Var& element : list.copyItems()) {
        if (element.isNone()) continue;
        auto* table = element.as<Dictionary>();
        // With bCreate true, elements before the bad one are already registered and stay so
        // although the constructor fails.
        if (!table || !table->isHashtable()) throwError(ErrorKind::InvalidCast);
        // A null result means the element has no id to register under, so the group can hold fewer
        // objects than the list has elements.
        if (Ref<DynNetObject> o = DynNetObject::CreateOrUpdate(Ref<Dictionary>(table), bCreate))
            mDatas->add(Var(std::move(o)));
    }
}

std::int32_t DynNetGroup::Count() const {
    return static_cast<std::int32_t>(mDatas->size());
}

Ref<DynNetObject> DynNetGroup::GetChild(std::int32_t i) const {
    if (i >= Count()) return {};
    return Ref<DynNetObject>(mDatas->at(i).as<DynNetObject>());
}

void DynNetGroup::Add(const Ref<DynNetObject>& obj) {
    mDatas->add(Var(obj));
}

void DynNetGroup::Add(const Ref<DynNetGroup>& dng) {
    if (!dng) throwError(ErrorKind::NullReference);
    // Copied first: a group added to itself doubles once.
    const std::vector<Var> items = dng->mDatas->copyItems();
    for (const Var& o : items) mDatas->add(o);
}

void DynNetGroup::Remove(const Ref<DynNetObject>& obj) {
    mDatas->remove(Var(obj));
}

void DynNetGroup::Clear(bool bUnregedit) {
    if (bUnregedit) {
        const std::vector<Var>& items = mDatas->copyItems();
        // Delete ignores null, so an element holding no object is passed over.
        for (std::size_t i = items.size(); i-- > 0;)
            DynNetObject::Delete(Ref<DynNetObject>(items[i].as<DynNetObject>()));
    }
    mDatas->clear();
}

Ref<DynNetGroup> DynNetGroup::Clone() const {
    Ref<DynNetGroup> copy = make<DynNetGroup>();
    for (const Var& o : mDatas->copyItems()) {
        const auto* object = o.as<DynNetObject>();
        // An element without an object stops the copy, and the half-built group is dropped.
        if (!object) throwError(ErrorKind::NullReference);
        copy->mDatas->add(Var(object->Clone()));
    }
    return copy;
}

void DynNetGroup::Dump(std::int32_t logLevel) const {
    for (const Var& o : mDatas->copyItems()) {
        const auto* object = o.as<DynNetObject>();
        // Objects before the empty element have been logged by then.
        if (!object) throwError(ErrorKind::NullReference);
        object->Dump(logLevel);
    }
}

void DynNetGroup::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(mDatas));
}

// ---- Binding ------------------------------------------------------------------------------

const HostType& DynNetGroup::staticType() {
    using G = DynNetGroup;
    using host::detail::keyOf;
    static const HostType type = describe<G>(u"", u"DynNetGroup", [](TypeBuilder<G>& b) {
        b.ctor<>()
            .ctor([](Ref<Dictionary> ht, const Ref<String>& name) {
                // A null name fails in keyOf before the group is built, even when the table is
                // null too.
                return make<G>(ht, keyOf(name));
            })
            .params({&Dictionary::hashtableType()})
            .ctor([](Ref<Dictionary> ht, const Ref<String>& name, bool bCreate) {
                return make<G>(ht, keyOf(name), bCreate);
            })
            .params({&Dictionary::hashtableType()})
            .ctor([](const Ref<String>& json) { return make<G>(json); })
            .method(u"Count", &G::Count)
            .method(u"GetChild", &G::GetChild)
            .method(u"Add", [](G& g, const Ref<DynNetObject>& o) { g.Add(o); })
            .method(u"Add", [](G& g, const Ref<DynNetGroup>& o) { g.Add(o); })
            .method(u"Remove", &G::Remove)
            .method(u"Clear", &G::Clear)
            .method(u"Clone", &G::Clone)
            .method(u"Dump", &G::Dump);
    });
    return type;
}

ZOKA_DESCRIBE_AT_START(DynNetGroup::staticType())

}  // namespace zoka
