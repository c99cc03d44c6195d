#pragma once
// ZLS_Environment: the registry in which scripts are compiled and run.
//
// It holds the types by handle (identity keys: a constructed generic is its
// own handle, never a hash of one) and by script keyword, the global
// functions by name, the tokenizer and the compiler; its front turns text
// and token lists into trees, files and projects into registered script
// classes, and projects to and from the project stream.
//
// An environment is used by one thread at a time: GetType and
// GetTypeByKeyword register what they meet while scripts run. Nodes ask
// GetType on many evaluations, so the handles met last answer from a small
// table before the hash table is searched.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/memory_stream.h"
#include "script/compiler/zls_expression_compiler.h"
#include "script/environment/project_stream.h"
#include "script/runtime/content.h"
#include "script/runtime/ordered_map.h"
#include "script/runtime/token_parser_interface.h"

namespace zoka {

// The compile and run front of an environment.
class IZLS_Environment_Compiler {
public:
    virtual TokenList ParserToken(std::u16string_view code) = 0;
    // A statement block, or with `SimpleExpression` one expression; none
    // when the compile failed (the compiler has logged why).
    virtual ExprRef Expr_CompileToken(const TokenList& listToken, bool SimpleExpression) = 0;
    virtual ExprRef Expr_CompilerToken(const TokenList& listToken, bool SimpleExpression) = 0;
    virtual ExprRef Expr_Optimize(const ExprRef& old) = 0;
    // A new content of this environment with debugging on.
    virtual Ref<ZLS_Content> CreateContent() = 0;
    // Evaluates `expr` against `content`, or a new one when it is none.
    virtual ValueRef Expr_Execute(const ExprRef& expr, ZLS_Content* content) = 0;
    // Compiles every file in two passes; a failure is raised.
    virtual void Project_Compile(ProjectMap& project, bool embDebugToken) = 0;
    virtual void File_PreCompileToken(std::u16string_view filename, const TokenList& listToken) = 0;
    virtual void File_CompileToken(std::u16string_view filename, const TokenList& listToken,
                                   bool embDebugToken) = 0;
    virtual void Project_PacketToStream(const ProjectMap& project, MemoryStream& outstream) = 0;
    // None when the stream does not begin with the tag.
    virtual std::optional<ProjectMap> Project_FromPacketStream(MemoryStream& instream) = 0;

protected:
    ~IZLS_Environment_Compiler() = default;
};

// Turns into TYPE every IDENTIFIER whose text is in `types`, unless the token
// before it (as retagged) is a TYPE or a ".": a type name used before its
// class was compiled, but not a member name after a dot.
void RetagTypeNames(TokenList& tokens, const TokenNameList& types);

class ZLS_Environment final : public IZLS_Environment, public IZLS_Environment_Compiler {
    ZOKA_HOST_CLASS(ZLS_Environment)

public:
    // Registers the built-in types and the global function "trace". `info`
    // takes the information line of a type registered on the spot (dropped
    // without one).
    explicit ZLS_Environment(Ref<IZLS_Logger> logger, InfoLog info = {});

    // ---- Registries. ----
    std::u16string version() const override;
    void RegType(const TypeRef& type) override;
    IZLS_Type* GetType(const ZLType* type) override;
    IZLS_Type* GetTypeByKeyword(std::u16string_view keyword) override;
    IZLS_Type* GetTypeByKeywordQuiet(std::u16string_view keyword) override;
    void RegFunction(const Ref<IZLS_Function>& func) override;
    IZLS_Function* GetFunction(std::u16string_view name) override;
    IZLS_Logger& logger() override { return *logger_; }
    // The compiler logs through the same logger.
    void setLogger(Ref<IZLS_Logger> logger);
    IZLS_TokenParser& tokenParser() override { return *tokenParser_; }
    void setTokenParser(Ref<IZLS_TokenParser> parser) { tokenParser_ = std::move(parser); }
    ZLS_Expression_Compiler& compiler() noexcept { return *compiler_; }

    // ---- Compile and run front. ----
    TokenList ParserToken(std::u16string_view code) override;
    ExprRef Expr_CompileToken(const TokenList& listToken, bool SimpleExpression) override;
    ExprRef Expr_CompileToken(const TokenList& listToken) {
        return Expr_CompileToken(listToken, false);
    }
    ExprRef Expr_CompilerToken(const TokenList& listToken, bool SimpleExpression) override;
    ExprRef Expr_CompilerToken(const TokenList& listToken) {
        return Expr_CompilerToken(listToken, false);
    }
    ExprRef Expr_Optimize(const ExprRef& old) override;
    Ref<ZLS_Content> CreateContent() override;
    ValueRef Expr_Execute(const ExprRef& expr, ZLS_Content* content) override;
    ValueRef Expr_Execute(const ExprRef& expr) { return Expr_Execute(expr, nullptr); }

    // ---- Files and projects. ----
    void Project_Compile(ProjectMap& project, bool embDebugToken) override;
    void File_PreCompileToken(std::u16string_view filename, const TokenList& listToken) override;
    void File_CompileToken(std::u16string_view filename, const TokenList& listToken,
                           bool embDebugToken) override;
    void Project_PacketToStream(const ProjectMap& project, MemoryStream& outstream) override;
    std::optional<ProjectMap> Project_FromPacketStream(MemoryStream& instream) override;

    void visitRefs(RefVisitor& v) const override;

private:
    // A handle GetType answered lately; the type is owned by `types_`.
    struct RecentType {
        const ZLType* handle = nullptr;
        IZLS_Type* type = nullptr;
    };
    static constexpr std::size_t kRecentTypes = 16;

    void registerBuiltins();
    IZLS_Type* findOrRegister(const ZLType* type);
    // Forgets what GetType answered lately: a registration may change it.
    void forgetRecent() noexcept;
    IZLS_Type* typeByKeyword(std::u16string_view keyword, int depth);
    const HostType* genericDefinition(std::u16string_view base, std::size_t count) const;
    IZLS_Type* constructGeneric(std::u16string_view keyword, const HostType& definition,
                                std::u16string_view arguments, int depth);
    // The file's classes compiled and registered (those whose keyword is new).
    std::vector<TypeRef> compileFile(std::u16string_view filename, const TokenList& listToken,
                                     bool embDebugToken);

    // How deep generic keywords may nest ("List<List<...>>").
    static constexpr int kMaxGenericDepth = 64;

    std::unordered_map<const ZLType*, TypeRef> types_;
    std::array<RecentType, kRecentTypes> recent_{};
    IZLS_Type* nullType_ = nullptr;  // the type under "null", once asked for
    OrderedMap<TypeRef> typess_;
    OrderedMap<Ref<IZLS_Function>> calls_;
    Ref<IZLS_Logger> logger_;
    Ref<IZLS_TokenParser> tokenParser_;
    Ref<ZLS_Expression_Compiler> compiler_;
    InfoLog info_;
};

}  // namespace zoka
