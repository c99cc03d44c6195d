#pragma once
// FunctionTrace: the global function "trace" that every environment
// registers. It writes its arguments at the plain log level, which the host
// discards and the script runner prints.

#include "script/runtime/interfaces.h"

namespace zoka {

class FunctionTrace final : public IZLS_Function {
public:
    const std::u16string& keyword() const override;
    // Logs "trace:" + the arguments' texts joined by "," ("null" for none)
    // and yields the shared void record.
    ValueRef Call(ZLS_Content& content, Params param) override;
};

}  // namespace zoka
