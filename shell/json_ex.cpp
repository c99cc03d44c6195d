/*
 * Wraps the JSON reader and writer for scripts and keeps one shared record of the latest decode.
 * Parsing runs outside the lock; text and error index are then stored together. A query may
 * therefore describe a decode that another thread finished in between.
 */
#include "shell/json_ex.h"

#include <algorithm>
#include <mutex>

#include "core/binder.h"

namespace zoka {
namespace {

// The process-wide record of the latest decode. Decodes run on several
// threads (main thread, background script calls), so it has a lock.
struct LastDecode {
    std::mutex mutex;
    Ref<String> text;
    // Before any decode, -1 makes the queries report success.
    std::int32_t errorIndex = -1;
};

LastDecode& last() {
    static LastDecode record;
    return record;
}

void record(Ref<String> text, std::int32_t errorIndex) {
    LastDecode& r = last();
    std::lock_guard lock(r.mutex);
    r.text = std::move(text);
    r.errorIndex = errorIndex;
}

}  // namespace

Var JsonEx::decode(const Ref<String>& json) {
    if (!json) {
        LastDecode& r = last();
        std::lock_guard lock(r.mutex);
        r.text = nullptr;
        return {};
    }
    // read() fills this in before a HostError leaves it, so the handler can record the position.
    std::int32_t raisedAt = -1;
    try {
        Result result = read(json->view(), &raisedAt);
        record(json, result.errorIndex);
        // A member of a local is not moved on return unless asked.
        return std::move(result.value);
    } catch (const HostError&) {
        record(json, raisedAt);
        throw;
    }
}

Ref<String> JsonEx::encode(const Var& value) {
    std::optional<std::u16string> text = write(value);
    return text ? String::make(std::move(*text)) : Ref<String>();
}

bool JsonEx::lastDecodeSuccessful() {
    // A failed decode and the JSON word null both give an empty value; the index tells them apart.
    return getLastErrorIndex() == -1;
}

std::int32_t JsonEx::getLastErrorIndex() {
    LastDecode& r = last();
    std::lock_guard lock(r.mutex);
    return r.errorIndex;
}

std::u16string JsonEx::getLastErrorContext() {
    LastDecode& r = last();
    std::lock_guard lock(r.mutex);
    // Read directly, since getLastErrorIndex() would lock the same non-recursive mutex again.
    if (r.errorIndex == -1) return {};
    const std::u16string_view text = textOf(r.text);
    // Widened first: an index near INT32_MAX plus 15 would overflow.
    const std::int64_t index = r.errorIndex;
    // Index 40 in a text of 100 units gives 35 to 55, 21 units.
    const std::int64_t start = std::max<std::int64_t>(0, index - 5);
    const std::int64_t end =
        std::min<std::int64_t>(static_cast<std::int64_t>(text.size()) - 1, index + 15);
    // Empty text has end -1 and start 0.
    if (end < start) return {};
    return std::u16string(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1)));
}

const HostType& JsonEx::staticType() {
    static const HostType type = describe<JsonEx>(u"", u"JsonEx", [](TypeBuilder<JsonEx>& b) {
        b.staticMethod(u"decode", [](const Ref<String>& json) { return JsonEx::decode(json); })
            .arg(u"json")
            .staticMethod(u"encode", [](const Var& value) { return JsonEx::encode(value); })
            .arg(u"json")
            .staticMethod(u"lastDecodeSuccessful", &JsonEx::lastDecodeSuccessful)
            .staticMethod(u"getLastErrorIndex", &JsonEx::getLastErrorIndex)
            .staticMethod(u"getLastErrorContext", &JsonEx::getLastErrorContext);
    });
    return type;
}

ZOKA_DESCRIBE_AT_START(JsonEx::staticType())

}  // namespace zoka
