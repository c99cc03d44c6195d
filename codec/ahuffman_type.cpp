// The adaptive coder as scripts see it. Encode and Decode hand the output
// size back through a reference argument, which scripts have no form for:
// as the platform's reflection invoker does for a script, the arguments go
// by value, so the byte arrays are coded in place and the bool result comes
// back, while the written-back size stays with the call.

#include <algorithm>

#include "codec/ahuffman.h"
#include "core/array.h"
#include "core/binder.h"

namespace zoka {
namespace {

constexpr std::uint32_t kUint32MaxValue = 0xFFFFFFFF;
constexpr std::int32_t kPoolMaxCount = 50;

// A coder owned by a script: one direction of one stream.
class ScriptCoder final : public Object {
    ZOKA_HOST_CLASS(ScriptCoder)

public:
    AHuffman coder;
};

// The first `size` elements of `bytes`; an argument error for a null array
// or a size outside it, before the coder sees anything.
std::vector<std::uint8_t> prefixOf(const Ref<Array>& bytes, std::int32_t size,
                                   std::u16string_view arrayName, std::u16string_view sizeName) {
    if (!bytes) throwArgumentError(ErrorKind::ArgumentNull, {}, arrayName);
    if (size < 0 || static_cast<std::size_t>(size) > bytes->length())
        throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, sizeName);
    std::vector<std::uint8_t> all = bytesOf(*bytes);
    all.resize(static_cast<std::size_t>(size));
    return all;
}

// Codes the first inSize bytes of inData into outData's first outSize
// bytes (its capacity). The output starts as outData's own bytes, so what
// the coder leaves alone stays as it was, as when it writes in place.
template <bool (AHuffman::*code)(std::span<const std::uint8_t>, std::span<std::uint8_t>,
                                 std::size_t&)>
bool codeInPlace(ScriptCoder& self, const Ref<Array>& inData, std::int32_t inSize,
                 const Ref<Array>& outData, std::int32_t outSize) {
    const std::vector<std::uint8_t> in = prefixOf(inData, inSize, u"inData", u"inSize");
    std::vector<std::uint8_t> out = prefixOf(outData, outSize, u"outData", u"outSize");
    std::size_t produced = out.size();
    const bool done = (self.coder.*code)(in, out, produced);
    storeBytes(*outData, out);
    return done;
}

}  // namespace

const HostType& ScriptCoder::staticType() {
    static const HostType type =
        describe<ScriptCoder>(u"Orvask.Math", u"AHuffman", [](TypeBuilder<ScriptCoder>& b) {
            b.ctor<>()
                .method(u"Encode", &codeInPlace<&AHuffman::Encode>)
                .args(u"inData", u"inSize", u"outData", u"outSize")
                .method(u"Decode", &codeInPlace<&AHuffman::Decode>)
                .args(u"inData", u"inSize", u"outData", u"outSize")
                .staticField(u"AH_CODE_MAX", &AHuffman::AH_CODE_MAX)
                .staticField(u"AH_CODE_MAX_LEN", &AHuffman::AH_CODE_MAX_LEN)
                .staticField(u"AH_TABLE_SIZE", &AHuffman::AH_TABLE_SIZE)
                .staticField(u"AH_BUFFER_EXTEND", &AHuffman::AH_BUFFER_EXTEND)
                .staticField(u"UINT32_MAX_VALUE", &kUint32MaxValue)
                .staticField(u"PoolMaxCount", &kPoolMaxCount);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ScriptCoder::staticType())

}  // namespace zoka
