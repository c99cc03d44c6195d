#pragma once
// ScriptLogger: the logger of every environment of the pool. Plain lines
// are discarded; warnings and errors go to the engine log as they are,
// without the level filter and time stamp of Logger.

#include "script/runtime/interfaces.h"

namespace zoka {

class ScriptLogger final : public IZLS_Logger {
public:
    void Log(std::u16string_view) override {}
    void Log_Warn(std::u16string_view str) override;
    void Log_Error(std::u16string_view str) override;
};

}  // namespace zoka
