// The JSON reader over any text (read as UTF-8), then the writer over what it
// read, then the reader again. A text the writer makes must read back without
// failure, and writing that gives the same text: nothing the writer can
// write is lost on the way (numbers pass through 15 significant digits once,
// then stay).

#include <cmath>
#include <optional>

#include "core/collections.h"
#include "core/exception.h"
#include "shell/json_ex.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

namespace {

// Whether the tree holds a double whose 15-digit text lies beyond the
// largest double: written as "1.79769313486232E+308", it reads back as an
// overflow error, as it does on the platform.
bool holdsUnreadableNumber(const Var& v) {
    if (v.kind() == Kind::Double) return std::fabs(v.asDouble()) > 1.797693134862315e308;
    if (auto* d = v.as<Dictionary>()) {
        for (std::size_t i = 0; i < d->slotCount(); ++i)
            if (d->usedAt(i) && holdsUnreadableNumber(d->valueAt(i))) return true;
    } else if (auto* l = v.as<List>()) {
        for (const Var& item : l->copyItems())
            if (holdsUnreadableNumber(item)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::inputText(fuzz::bytes(data, size));
    JsonEx::Result first;
    try {
        first = JsonEx::read(text);
    } catch (const HostError& e) {
        ZOKA_FUZZ_CHECK(e.is(ErrorKind::Format) || e.is(ErrorKind::Overflow));
        return 0;
    }
    if (!first.ok()) {
        ZOKA_FUZZ_CHECK(first.value.isNone());
        ZOKA_FUZZ_CHECK(static_cast<std::size_t>(first.errorIndex) <= text.size());
        return 0;
    }
    const std::optional<std::u16string> written = JsonEx::write(first.value);
    if (!written || holdsUnreadableNumber(first.value)) return 0;  // a List<int> cannot be written
    const JsonEx::Result again = JsonEx::read(*written);
    ZOKA_FUZZ_CHECK(again.ok());
    ZOKA_FUZZ_CHECK(JsonEx::write(again.value) == written);
    return 0;
}
