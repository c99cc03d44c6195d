#pragma once
// Files and classes: using lines, namespaces, attributes and the NotScipt
// mark at file level; class and interface headers with their bases; class
// bodies with modifiers, constructors, functions, fields and properties.

#include <string_view>
#include <vector>

#include "script/compiler/detail/token_cursor.h"
#include "script/runtime/class_type.h"

namespace zoka::detail {

class ExpressionCompiler;
class StatementCompiler;

class FileCompiler {
public:
    FileCompiler(TokenCursor& c, StatementCompiler& statements, ExpressionCompiler& expressions)
        : c_(c), statements_(statements), expressions_(expressions) {}

    // The classes of the file; raises kFileDidNotCompile when anything in it
    // failed. `onlyGotType` makes class shells only.
    std::vector<TypeRef> _FileCompiler(std::u16string_view filename, bool embDebugToken,
                                       bool onlyGotType);

private:
    // The bracket that closes the one at `start`, counting that kind only;
    // -1 when none does.
    I FindBlock(I start);
    I usingLine(I a);
    I namespaceHeader(I a);
    I classAt(I a, std::u16string_view filename, bool embDebugToken, bool onlyGotType, bool skip,
              std::vector<TypeRef>& result);
    bool baseTypes(std::u16string_view classname, I from, I lbrace, std::vector<TypeRef>& bases);
    TypeRef Compiler_Class(std::u16string_view classname, bool bInterface,
                           const std::vector<TypeRef>& basetype, std::u16string_view filename,
                           I ibegin, I iend, bool EmbDebugToken, bool onlyGotType);
    void classBody(ZLS_Type_Class& cls, I ibegin, I iend);
    I member(ZLS_Type_Class& cls, I i, I iend, bool bPublic, bool bStatic);
    // A constructor has no return type.
    I function(ZLS_Type_Class& cls, std::u16string_view name, I paren, I iend, bool bPublic,
               bool bStatic, TypeRef returnType = nullptr);
    void parameters(ZLS_Type_Class& cls, I open, I close, SType::Function& f);
    I property(ZLS_Type_Class& cls, std::u16string_view name, const TypeRef& type, I open, I iend,
               bool bPublic, bool bStatic);
    I fields(ZLS_Type_Class& cls, I nameAt, I iend, const TypeRef& type, bool bPublic,
             bool bStatic);
    I initialiser(ZLS_Type_Class& cls, I equals, I iend, SType::Member& m);
    void addMember(ZLS_Type_Class& cls, std::u16string_view name, SType::Member m);

    TokenCursor& c_;
    StatementCompiler& statements_;
    ExpressionCompiler& expressions_;
};

}  // namespace zoka::detail
