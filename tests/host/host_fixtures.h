#pragma once
// What the tests of the script host's data objects share: a captured engine
// log, an empty registry and empty rename tables around each test, and
// small builders of server-shaped tables.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/collections.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/log.h"
#include "host/dyn_net_object.h"
#include "shell/global_data.h"
#include "shell/json_ex.h"
#include "shell/logger.h"
#include "tests/support/error_kinds.h"

namespace zoka::test {

inline Var text(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}

inline Ref<String> str(std::u16string_view s) {
    return String::make(std::u16string(s));
}

// A hash table of the given entries, in order.
inline Ref<Dictionary> table(std::initializer_list<std::pair<std::u16string_view, Var>> entries) {
    Ref<Dictionary> t = Dictionary::makeHashtable();
    for (const auto& [k, v] : entries) t->set(text(k), v);
    return t;
}

// The table of a JSON object text; the test fails when it is none.
inline Ref<Dictionary> jsonTable(std::u16string_view json) {
    const JsonEx::Result r = JsonEx::read(json);
    auto* t = r.value.as<Dictionary>();
    EXPECT_TRUE(r.ok() && t) << utf16ToUtf8(json);
    return Ref<Dictionary>(t);
}

using test::errorOf;

class HostData : public ::testing::Test {
protected:
    HostData() { DynNetObject::ClearAll(); }
    ~HostData() override {
        DynNetObject::ClearAll();
        GlobalData::ClearRenameTables();
        Logger::LOG_LEVEL.store(savedLevel_);
    }

    // name -> mapped name in the rename table of one kind.
    void rename(RenameSection section,
                std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> pairs) {
        for (const auto& [from, to] : pairs)
            tables_[static_cast<std::size_t>(section)][std::u16string(from)] = std::u16string(to);
        GlobalData::SetRenameTables(tables_);
    }

    // The texts of the log lines of one severity, without the time that
    // warnings and errors carry.
    std::vector<std::string> lines(engine::LogSeverity severity) const {
        std::vector<std::string> out;
        for (const auto& e : capture_.entries()) {
            if (e.severity != severity) continue;
            const std::size_t at = e.text.rfind(" at ");
            out.push_back(severity == engine::LogSeverity::Information || at == std::string::npos
                              ? e.text
                              : e.text.substr(0, at));
        }
        return out;
    }

    std::int32_t savedLevel_ = Logger::LOG_LEVEL.load();
    RenameTables tables_;
    engine::CaptureLogSink capture_;
    engine::ScopedLogSink guard_{capture_};
};

}  // namespace zoka::test
