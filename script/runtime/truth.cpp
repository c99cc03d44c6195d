#include "script/runtime/truth.h"

#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/zl_type.h"

namespace zoka {

bool convertedTruth(ZLS_Content& content, const Value& record, bool& answer) {
    const HostType* type = hostTypeOf(record.type);
    if (!type || record.value.isNone() || type->scalarKind() != Kind::None || type->isEnum() ||
        type == &types::string())
        return false;
    const Var b = convertValue(content, record.type, record.value, boolHandle());
    if (b.kind() != Kind::Bool) return false;
    answer = b.asBool();
    return true;
}

bool truthOf(ZLS_Content& content, const Value& record) {
    if (record.value.kind() == Kind::Bool) return record.value.asBool();
    bool answer;
    if (convertedTruth(content, record, answer)) return answer;
    return unboxBool(record.value);
}

}  // namespace zoka
