/*
 * Picks the enumerator for a value: strings are walked here by code unit, other objects through
 * their own `Enumerable`.
 */
#include "core/enumeration.h"
#include "core/messages.h"

#include "core/exception.h"
#include "core/string.h"

namespace zoka {
namespace {

// Holds a reference to the string, so the text outlives the value it came from.
class StringEnumerator final : public Enumerator {
public:
    explicit StringEnumerator(Ref<String> s) : s_(std::move(s)) {}
    bool moveNext(Var& current) override {
        if (i_ >= s_->length()) return false;
        current = Var(s_->text()[i_++]);
        return true;
    }

private:
    Ref<String> s_;
    std::size_t i_ = 0;
};

}  // namespace

std::unique_ptr<Enumerator> enumerate(const Var& collection) {
    Object* o = collection.object();
    if (!o) return nullptr;
    if (auto* s = dynamic_cast<String*>(o))
        return std::make_unique<StringEnumerator>(Ref<String>(s));
    // `Enumerable` is not derived from `Object`, so this casts across to a sibling base and needs
    // the runtime type.
    if (auto* e = dynamic_cast<const Enumerable*>(o)) return e->enumerate();
    return nullptr;
}

void throwCollectionModified() {
    throwError(ErrorKind::InvalidOperation, core::msg::kCollectionModified);
}

}  // namespace zoka
