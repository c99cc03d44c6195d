// The environment and its tokenizer as scripts see them: loader scripts
// tokenize, compile files and projects, and read and write the project
// stream by name. Token lists cross as List<Token>, projects as
// Dictionary<string,List<Token>>.

#include "core/binder.h"
#include "core/collections.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/token_value.h"

namespace zoka {
namespace {

constexpr std::u16string_view kNoProjectEntry = u"A project maps file names to token lists";

const HostType& projectType() {
    return Dictionary::typeOf(types::string(), tokenListType());
}

TokenList tokensOf(const Ref<List>& list, std::u16string_view paramName) {
    if (!list) throwArgumentError(ErrorKind::ArgumentNull, {}, paramName);
    return fromHostTokens(*list, paramName);
}

ProjectMap projectOf(const Ref<Dictionary>& project) {
    if (!project) throwArgumentError(ErrorKind::ArgumentNull, {}, u"project");
    ProjectMap map;
    project->forEach([&map](const Var& key, const Var& value) {
        const auto* name = key.as<String>();
        const auto* list = value.as<List>();
        if (!name || !list) throwArgumentError(ErrorKind::Argument, kNoProjectEntry, u"project");
        map.set(name->text(), fromHostTokens(*list, u"project"));
    });
    return map;
}

// The compile retags the lists in place: the script's lists get the
// retagged tokens, also when it fails.
struct ProjectWriteBack {
    ProjectWriteBack(const ProjectMap& map, const Dictionary& project)
        : map(map), project(project) {}
    ProjectWriteBack(const ProjectWriteBack&) = delete;
    ProjectWriteBack& operator=(const ProjectWriteBack&) = delete;
    ~ProjectWriteBack() {
        for (std::size_t i = 0; i < map.size(); ++i) {
            const auto& [name, tokens] = map.at(i);
            const std::optional<Var> entry = project.find(Var(String::make(name)));
            if (auto* list = entry ? entry->as<List>() : nullptr) {
                const TokensWriteBack back{tokens, *list};
            }
        }
    }

    const ProjectMap& map;
    const Dictionary& project;
};

Ref<Dictionary> toHostProject(const ProjectMap& map) {
    Ref<Dictionary> project = make<Dictionary>(projectType());
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto& [name, tokens] = map.at(i);
        project->set(Var(String::make(name)), Var(toHostTokens(tokens)));
    }
    return project;
}

void bindEnvironment(TypeBuilder<ZLS_Environment>& b) {
    using Env = ZLS_Environment;
    using Text = const Ref<String>&;
    using Tokens = const Ref<List>&;
    const HostType* tokens = &tokenListType();
    b.property(u"version", [](const Env& e) { return e.version(); })
        .property(u"tokenParser", [](Env& e) { return Ref<IZLS_TokenParser>(&e.tokenParser()); })
        .method(u"GetTypeByKeyword",
                [](Env& e, Text k) { return Ref<IZLS_Type>(e.GetTypeByKeyword(textOf(k))); })
        .method(u"GetTypeByKeywordQuiet",
                [](Env& e, Text k) {
                    if (!k) throwArgumentError(ErrorKind::ArgumentNull, {}, u"keyword");
                    return Ref<IZLS_Type>(e.GetTypeByKeywordQuiet(textOf(k)));
                })
        .method(u"ParserToken",
                [](Env& e, Text code) { return toHostTokens(e.ParserToken(textOf(code))); })
        .returns(*tokens);
    for (const char16_t* name : {u"Expr_CompileToken", u"Expr_CompilerToken"}) {
        b.method(name,
                 [](Env& e, Tokens l) { return e.Expr_CompileToken(tokensOf(l, u"listToken")); })
            .params({tokens})
            .method(name,
                    [](Env& e, Tokens l, bool simple) {
                        return e.Expr_CompileToken(tokensOf(l, u"listToken"), simple);
                    })
            .params({tokens});
    }
    b.method(u"Expr_Optimize", [](Env& e, const ExprRef& old) { return e.Expr_Optimize(old); })
        .method(u"CreateContent", [](Env& e) { return e.CreateContent(); })
        .method(u"File_PreCompileToken",
                [](Env& e, Text filename, Tokens l) {
                    e.File_PreCompileToken(textOf(filename), tokensOf(l, u"listToken"));
                })
        .params({&types::string(), tokens})
        .method(u"File_CompileToken",
                [](Env& e, Text filename, Tokens l, bool embDebugToken) {
                    e.File_CompileToken(textOf(filename), tokensOf(l, u"listToken"), embDebugToken);
                })
        .params({&types::string(), tokens})
        .method(u"Project_Compile",
                [](Env& e, const Ref<Dictionary>& project, bool embDebugToken) {
                    ProjectMap map = projectOf(project);
                    const ProjectWriteBack back{map, *project};
                    e.Project_Compile(map, embDebugToken);
                })
        .params({&projectType()})
        .method(u"Project_PacketToStream",
                [](Env& e, const Ref<Dictionary>& project, MemoryStream& out) {
                    e.Project_PacketToStream(projectOf(project), out);
                })
        .params({&projectType()})
        .method(u"Project_FromPacketStream",
                [](Env& e, MemoryStream& in) {
                    std::optional<ProjectMap> map = e.Project_FromPacketStream(in);
                    return map ? toHostProject(*map) : Ref<Dictionary>();
                })
        .returns(projectType());
}

}  // namespace

const HostType& ZLS_Environment::staticType() {
    static const HostType type =
        describe<ZLS_Environment>(u"ZOKA", u"ZLS_Environment", &bindEnvironment);
    return type;
}

ZOKA_DESCRIBE_AT_START(ZLS_Environment::staticType())

}  // namespace zoka
