// The compile and run front of the environment: text to tokens to trees,
// files and projects to registered classes, and the project stream.

#include "core/exception.h"
#include "script/environment/messages.h"
#include "script/environment/zls_environment.h"

namespace zoka {

void RetagTypeNames(TokenList& tokens, const TokenNameList& types) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type != TokenType::IDENTIFIER || !types.contains(t.text)) continue;
        if (i > 0 && (tokens[i - 1].type == TokenType::TYPE || tokens[i - 1].text == u"."))
            continue;
        t.type = TokenType::TYPE;
    }
}

TokenList ZLS_Environment::ParserToken(std::u16string_view code) {
    return tokenParser_->Parse(code);
}

ExprRef ZLS_Environment::Expr_CompileToken(const TokenList& listToken, bool SimpleExpression) {
    return SimpleExpression ? compiler_->Compile_NoBlock(listToken, *this)
                            : compiler_->Compile(listToken, *this);
}

ExprRef ZLS_Environment::Expr_CompilerToken(const TokenList& listToken, bool SimpleExpression) {
    return Expr_CompileToken(listToken, SimpleExpression);
}

ExprRef ZLS_Environment::Expr_Optimize(const ExprRef& old) {
    return compiler_->Optimize(old, *this);
}

Ref<ZLS_Content> ZLS_Environment::CreateContent() {
    return make<ZLS_Content>(Ref<IZLS_Environment>(this), true);
}

ValueRef ZLS_Environment::Expr_Execute(const ExprRef& expr, ZLS_Content* content) {
    if (!expr) throwError(ErrorKind::ArgumentNull, msg::kNoExpression);
    Ref<ZLS_Content> own = content ? Ref<ZLS_Content>(content) : CreateContent();
    return own->takeFlow(expr->ComputeValue(*own));
}

void ZLS_Environment::File_PreCompileToken(std::u16string_view filename,
                                           const TokenList& listToken) {
    for (const TypeRef& t : compiler_->FilePreCompile(*this, filename, listToken)) RegType(t);
}

std::vector<TypeRef> ZLS_Environment::compileFile(std::u16string_view filename,
                                                  const TokenList& listToken, bool embDebugToken) {
    std::vector<TypeRef> classes =
        compiler_->FileCompile(*this, filename, listToken, embDebugToken);
    for (const TypeRef& t : classes)
        if (!typess_.contains(t->keyword())) RegType(t);
    return classes;
}

void ZLS_Environment::File_CompileToken(std::u16string_view filename, const TokenList& listToken,
                                        bool embDebugToken) {
    const std::vector<TypeRef> classes = compileFile(filename, listToken, embDebugToken);
    compiler_->CheckConstructorCalls(filename, listToken, classes);
}

// 1. The shells of every class of every file, so that each class name is a
// registered type. 2. Each file's names of those types retagged, then its
// bodies. 3. The creations of script classes checked, now that every class
// is complete. A failure in any file is raised; later files are not compiled.
void ZLS_Environment::Project_Compile(ProjectMap& project, bool embDebugToken) {
    for (const auto& [name, tokens] : project) File_PreCompileToken(name, tokens);
    std::vector<std::vector<TypeRef>> classes;
    for (auto& [name, tokens] : project) {
        RetagTypeNames(tokens, tokenParser_->types());
        classes.push_back(compileFile(name, tokens, embDebugToken));
    }
    std::size_t i = 0;
    for (const auto& [name, tokens] : project)
        compiler_->CheckConstructorCalls(name, tokens, classes[i++]);
}

void ZLS_Environment::Project_PacketToStream(const ProjectMap& project, MemoryStream& outstream) {
    writeProjectStream(project, outstream);
}

std::optional<ProjectMap> ZLS_Environment::Project_FromPacketStream(MemoryStream& instream) {
    return readProjectStream(instream);
}

}  // namespace zoka
