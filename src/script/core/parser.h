#pragma once
// The recursive-descent parser: source text in the process code page to the syntax tree
// of ast.h. Syntax errors raise EJSyntaxError with the lexer's line; a script error while
// folding constants (e.g. NaN + 1) leaves as the EJThrow that raised it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/core/ast.h"
#include "script/core/lexer.h"

namespace scrivel {

class TJParser {
 public:
  // Deeper nesting of statements or expressions, or a taller tree, is a syntax error, so
  // that neither the parser nor a walk of the tree can exhaust the stack.
  static constexpr int kMaxNesting = 1000;
  static constexpr int kMaxTreeHeight = 1000;

  TJParser() = default;
  TJParser(const TJParser&) = delete;
  TJParser& operator=(const TJParser&) = delete;
  ~TJParser();

  void SetSource(std::string text) { source_ = std::move(text); }

  // Parses the source as a unit named `unitName` (empty: the main program). False for a
  // source without any statement; the tree of the previous parse is discarded.
  bool Parse(std::string_view unitName = {});
  // The function literal "function(){return " + text + " ;}", built into `tree`; its
  // function has no enclosing statement.
  TJExpr* ParseEvalText(std::string_view text, TJSyntaxTree& tree);
  // The name itself when it names an existing file, else the first directory of the
  // library path holding the bare name.
  std::optional<std::string> FindLibraryFile(std::string_view fileName) const;

  std::vector<std::string>& LibraryPath() { return libraryPath_; }
  const std::vector<std::string>& LibraryPath() const { return libraryPath_; }
  TJStatement* Root() const { return root_; }
  TJLex& Lexer() { return lex_; }
  // Value of an `@set` option of the last parse.
  std::optional<int> Option(std::string_view name) const;

 private:
  class Nesting;

  void Reset();
  TJToken Tok() const { return lex_.Token(); }
  void Advance() { lex_.Next(); }
  bool Accept(TJToken token);
  void Expect(TJToken token);
  [[noreturn]] void Fail(std::string_view specific = {}) const;
  int Line() const { return lex_.Line(); }

  TJExpr* Node(TJExprKind code, TJExpr* left = nullptr, TJExpr* right = nullptr, TJExpr* third = nullptr);
  TJExpr* Variable(std::string_view name);
  TJExpr* Constant(TJValue value);
  TJExpr* List(std::vector<TJExpr*> items);
  TJExpr* Unary(TJExprKind code, TJExpr* operand);
  TJExpr* Binary(TJExprKind code, TJExpr* left, TJExpr* right);
  TJStatement* NewStatement(TJStatementKind kind, TJExpr* expr = nullptr);
  TJExpr* Required(TJExpr* e) const;
  TJStatement* Required(TJStatement* s) const;

  TJStatement* ParseSourceElements();
  TJStatement* ParseSourceElement();
  TJStatement* ParseStatement();
  TJStatement* ParseStatementList();
  TJStatement* ParseFunction();
  TJStatement* ParseBlock();
  TJStatement* ParseExpressionStatement();
  TJStatement* ParseEmpty();
  TJStatement* ParseIf();
  TJStatement* ParseWhile();
  TJStatement* ParseDoWhile();
  TJStatement* ParseFor();
  TJStatement* ParseJump(TJStatementKind kind);
  TJStatement* ParseReturnOrThrow(TJStatementKind kind);
  TJStatement* ParseSwitch();
  TJStatement* ParseCaseClause(bool& seenDefault);
  TJStatement* ParseVariableStatement(TJStatementKind kind);
  TJStatement* ParseVariableDeclaration();
  TJStatement* ParseTry();
  TJStatement* ParseWith();
  TJStatement* ParseDirective();
  TJStatement* ParseClass();
  TJStatement* ParseClassElement();
  TJStatement* ParseImport();
  TJStatement* ImportUnit(const std::string& name, const std::string& path);
  std::string ReadLibrary(const std::string& fileName, const std::string& path) const;

  TJExpr* ParseExpression();
  TJExpr* ParseAssignment();
  TJExpr* ParseConditional();
  TJExpr* ParseBinary(int level);
  TJExprKind BinaryOperatorAt(int level) const;
  TJExpr* ParseUnary();
  TJExpr* ParsePostfix();
  TJExpr* ParsePrimary();
  TJExpr* ParseParenthesized();
  TJExpr* ParseKeywordOperand(TJExprKind code);
  TJExpr* ParseObjectLiteral();
  TJExpr* ParseProperty();
  TJExpr* ParseArguments();
  TJExpr* ParseNew();
  TJExpr* ParseSuper();
  TJExpr* ParseFunctionExpression();
  TJExpr* ParseLiteral();

  std::string source_;
  TJLex lex_;
  TJSyntaxTree tree_;
  TJSyntaxTree* target_ = &tree_;  // where new nodes go
  std::vector<std::string> libraryPath_;
  std::vector<std::unique_ptr<TJParser>> children_;
  TJStatement* root_ = nullptr;
  std::unordered_map<std::string, int> options_;
  std::vector<TJStatement*> functionStack_;
  int nesting_ = 0;
  int splices_ = 0;
  // Library files being parsed by this parser's ancestors (cycle detection).
  std::vector<std::string> importChain_;
};

}  // namespace scrivel
