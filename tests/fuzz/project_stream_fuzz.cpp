// The project stream reader over any bytes, then the writer over the project
// it read, then the compiler over it in a fresh environment. A project the
// reader gives is one the writer carries exactly; the compile registers the
// classes or refuses the project with a script error.

#include <optional>

#include "core/exception.h"
#include "core/memory_stream.h"
#include "script/environment/project_stream.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

namespace {

bool sameProject(const ProjectMap& a, const ProjectMap& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    std::optional<ProjectMap> project;
    try {
        project = readProjectStream(in);
    } catch (const HostError&) {
        return 0;
    }
    if (!project) return 0;
    MemoryStream out;
    writeProjectStream(*project, out);
    out.setPosition(0);
    const std::optional<ProjectMap> back = readProjectStream(out);
    ZOKA_FUZZ_CHECK(back && sameProject(*back, *project));
    ZOKA_FUZZ_CHECK(out.remaining() == 0);

    const Ref<ZLS_Environment> env = fuzz::freshEnvironment();
    try {
        env->Project_Compile(*project, true);
    } catch (const HostError&) {
    }
    return 0;
}
