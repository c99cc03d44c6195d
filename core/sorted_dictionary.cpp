#include "core/sorted_dictionary.h"

#include "core/binder.h"
#include "core/enumerator_object.h"
#include "core/messages.h"
#include "core/reflection.h"

namespace zoka {

namespace {

void checkKey(const Var& key) {
    if (key.isNone()) throwArgumentError(ErrorKind::ArgumentNull, {}, u"key");
}

void bindSortedDictionary(TypeBuilder<SortedDictionary>& b) {
    const HostType* K = &HostType::typeParameter(0);
    const HostType* V = &HostType::typeParameter(1);
    b.implements(EnumeratorObject::enumerableInterface())
        .ctor([](const MethodInfo& m) { return make<SortedDictionary>(*m.declaringType); })
        .property(u"Count",
                  [](const SortedDictionary& d) { return static_cast<std::int32_t>(d.size()); })
        .method(u"get_Item", &SortedDictionary::get)
        .arg(u"key")
        .params({K})
        .returns(*V)
        .method(u"set_Item", &SortedDictionary::set)
        .args(u"key", u"value")
        .params({K, V})
        .method(u"Add", &SortedDictionary::add)
        .args(u"key", u"value")
        .params({K, V})
        .method(u"Remove", &SortedDictionary::remove)
        .arg(u"key")
        .params({K})
        .method(u"ContainsKey", &SortedDictionary::containsKey)
        .arg(u"key")
        .params({K})
        .method(u"ContainsValue", &SortedDictionary::containsValue)
        .arg(u"value")
        .params({V})
        .method(u"Clear", &SortedDictionary::clear)
        .property(u"Keys", &SortedDictionary::keys)
        .returns(List::typeOf(*K))
        .property(u"Values", &SortedDictionary::values)
        .returns(List::typeOf(*V))
        .method(u"GetEnumerator", [](const Var& d) { return EnumeratorObject::of(d); })
        .returns(EnumeratorObject::enumeratorInterface());
}

}  // namespace

const HostType& SortedDictionary::definition() {
    static const HostType type =
        describe<SortedDictionary>(u"System.Collections.Generic", u"SortedDictionary`2",
                                   &bindSortedDictionary, TypeFlags::GenericDefinition, 2);
    return type;
}

const HostType& SortedDictionary::typeOf(const HostType& key, const HostType& value) {
    const HostType* args[] = {&key, &value};
    return HostType::construct(definition(), args);
}

const Var& SortedDictionary::get(const Var& key) const {
    checkKey(key);
    auto it = map_.find(key);
    if (it == map_.end())
        throwError(ErrorKind::KeyNotFound, core::msg::keyNotFound(reflect::textOf(key)->text()));
    return it->second;
}

void SortedDictionary::set(const Var& key, Var value) {
    checkKey(key);
    map_.insert_or_assign(key, std::move(value));
    ++version_;
}

void SortedDictionary::add(const Var& key, Var value) {
    checkKey(key);
    auto [it, inserted] = map_.try_emplace(key, value);
    if (!inserted)
        // The platform names the pair being added.
        throwError(
            ErrorKind::Argument,
            core::msg::duplicateKey(core::msg::join({u"[", reflect::textOf(key)->text(), u", ",
                                                     reflect::textOf(value)->text(), u"]"})));
    ++version_;
}

bool SortedDictionary::remove(const Var& key) {
    checkKey(key);
    if (map_.erase(key) == 0) return false;
    ++version_;
    return true;
}

bool SortedDictionary::containsKey(const Var& key) const {
    checkKey(key);
    return map_.count(key) > 0;
}

bool SortedDictionary::containsValue(const Var& value) const {
    for (const auto& [k, v] : map_)
        if (reflect::valueEquals(v, value)) return true;
    return false;
}

Ref<List> SortedDictionary::keys() const {
    Ref<List> l = List::make(*type_->genericArguments()[0]);
    for (const auto& [k, v] : map_) l->add(k);
    return l;
}

Ref<List> SortedDictionary::values() const {
    Ref<List> l = List::make(*type_->genericArguments()[1]);
    for (const auto& [k, v] : map_) l->add(v);
    return l;
}

void SortedDictionary::clear() {
    map_.clear();
    ++version_;
}

std::unique_ptr<Enumerator> SortedDictionary::enumerate() const {
    class PairEnumerator final : public Enumerator {
    public:
        explicit PairEnumerator(const SortedDictionary& d)
            : dict_(const_cast<SortedDictionary*>(&d)),
              version_(d.version_),
              at_(d.map_.begin()),
              pairType_(&HostType::construct(KeyValue::pairDefinition(),
                                             d.hostType().genericArguments())) {}
        bool moveNext(Var& current) override {
            if (dict_->version_ != version_) throwCollectionModified();
            if (at_ == dict_->map_.end()) return false;
            current = Var(make<KeyValue>(*pairType_, at_->first, at_->second));
            ++at_;
            return true;
        }

    private:
        Ref<SortedDictionary> dict_;
        std::uint32_t version_;
        Map::const_iterator at_;
        const HostType* pairType_;
    };
    return std::make_unique<PairEnumerator>(*this);
}

void SortedDictionary::visitRefs(RefVisitor& v) const {
    for (const auto& [key, value] : map_) {
        if (key.isObject()) v.visit(key.ref());
        if (value.isObject()) v.visit(value.ref());
    }
}

void SortedDictionary::clearRefs() {
    const Map gone = std::exchange(map_, Map(map_.key_comp()));
}

}  // namespace zoka
