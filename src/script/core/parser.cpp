/*
 * Turns script source into a tree of TJStatement and TJExpr nodes by recursive descent, deciding
 * on the current token alone. Parse handles a whole unit and ParseEvalText a single expression
 * wrapped in a function; both load the lexer, read the first token and descend from statements
 * through the binary levels to literals. A construct's method returns null, with no token
 * consumed, when the current token cannot start it, and the caller decides whether that ends a
 * list or is an error. Errors leave as EJSyntaxError through Fail. Nodes are allocated in the tree
 * target_ points to, and options set by directives steer the parsing of later text.
 */
#include "script/core/parser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "script/core/code_page.h"
#include "script/core/exceptions.h"
#include "script/core/source_file.h"

namespace scrivel {
namespace {

// A file that splices itself (import a.*; inside a.scv) would never end.
constexpr int kMaxSplicedImports = 1000;
constexpr int kBinaryLevels = 10;

// Keeps the list linked both ways. The statement must stand alone: last moves to it and not to the
// end of any chain behind it.
void Append(TJStatement*& first, TJStatement*& last, TJStatement* s) {
  if (!first) {
    first = last = s;
    return;
  }
  last->Next = s;
  s->Prev = last;
  last = s;
}

bool IsReference(TJExprKind code) {
  return code == opVariable || code == opMember || code == opMemberCall || code == opCall;
}

// Whether an assignment may target `e`: it holds a name or a member, call or index chain.
bool ContainsReference(const TJExpr* e) {
  if (!e) return false;
  if (IsReference(e->Code)) return true;
  // The search goes through the whole subtree, so super.x qualifies by the opVariable node that
  // holds its name, while a bare this or a constant does not.
  if (ContainsReference(e->Left) || ContainsReference(e->Right) || ContainsReference(e->Third)) return true;
  return std::any_of(e->Items.begin(), e->Items.end(), ContainsReference);
}

// Logical not and the increments are absent, so !true stays an operator node, whereas -5 becomes a
// constant.
std::optional<TJUnaryOp> FoldableUnary(TJExprKind code) {
  switch (code) {
    case opPlus: return TJUnaryOp::Plus;
    case opMinus: return TJUnaryOp::Minus;
    case opBitNot: return TJUnaryOp::BitNot;
    default: return std::nullopt;
  }
}

std::optional<TJBinaryOp> FoldableArithmetic(TJExprKind code) {
  switch (code) {
    case opAdd: return TJBinaryOp::Add;
    case opSub: return TJBinaryOp::Sub;
    case opMul: return TJBinaryOp::Mul;
    case opDiv: return TJBinaryOp::Div;
    case opMod: return TJBinaryOp::Mod;
    case opShl: return TJBinaryOp::Shl;
    // The names cross over here: the script's >> is opShr and folds with Sar, while >>> is opUShr
    // and folds with Shr.
    case opShr: return TJBinaryOp::Sar;
    case opUShr: return TJBinaryOp::Shr;
    case opBitAnd: return TJBinaryOp::BitAnd;
    case opBitXor: return TJBinaryOp::BitXor;
    case opBitOr: return TJBinaryOp::BitOr;
    default: return std::nullopt;
  }
}

// Between two constants the short-circuit forms fold like the forms that evaluate both.
std::optional<TJCompareOp> FoldableComparison(TJExprKind code) {
  if (code == opOr) return TJCompareOp::OrAll;
  if (code == opAnd) return TJCompareOp::AndAll;
  return ComparisonOf(code);
}

TJExprKind CompoundAssignKind(char sub) {
  switch (sub) {
    case '*': return opMulAssign;
    case '/': return opDivAssign;
    case '+': return opAddAssign;
    case '-': return opSubAssign;
    case '%': return opModAssign;
    case '<': return opShlAssign;
    case '>': return opShrAssign;
    case subcode::kTriple: return opUShrAssign;
    case '&': return opAndAssign;
    case '^': return opXorAssign;
    // Whatever is not listed above is taken for |=, so a new compound operator in the lexer needs
    // a case of its own here.
    default: return opOrAssign;
  }
}

std::string BareFileName(std::string_view name) {
  // Only a forward slash separates directories: lib/a.scv gives a.scv, and a name without a slash
  // comes back whole.
  std::size_t slash = name.find_last_of('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Gives different spellings of one file the same text, which the recursion check in ImportUnit
// compares. When the file system reports an error, the path is used as it was given.
std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::path(codepage::toUtf8(path)), ec);
  return ec ? path : p.string();
}

}  // namespace

// Counts recursion through statements and expressions.
class TJParser::Nesting {
 public:
  // The check comes before the increment: when Fail throws, the destructor does not run, and the
  // count must not have been raised. One pair of parentheses in an expression costs three units,
  // since ParseAssignment, ParseConditional and ParseUnary each hold a Nesting on the way down.
  explicit Nesting(TJParser& parser) : parser_(parser) {
    if (parser_.nesting_ >= kMaxNesting) parser_.Fail("nesting too deep");
    ++parser_.nesting_;
  }
  ~Nesting() { --parser_.nesting_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  TJParser& parser_;
};

TJParser::~TJParser() = default;

// Clears what the previous run produced, so a root obtained earlier, and the units of its imports,
// must not be used afterwards. The source, the library path and importChain_ stay, which lets
// ImportUnit fill in a child before calling its Parse.
void TJParser::Reset() {
  tree_.Clear();
  children_.clear();
  root_ = nullptr;
  options_.clear();
  functionStack_.clear();
  nesting_ = 0;
  splices_ = 0;
  lex_.Reset();
}

// An option that was never set is told apart from one set to 0, because SHORT_CIRCUIT counts as on
// when absent and VERSION7 as off.
std::optional<int> TJParser::Option(std::string_view name) const {
  auto it = options_.find(std::string(name));
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

bool TJParser::Accept(TJToken token) {
  if (Tok() != token) return false;
  Advance();
  return true;
}

void TJParser::Expect(TJToken token) {
  if (!Accept(token)) Fail();
}

// Never returns. The text of the current token is added to the message, so a missing handler reads
// "not found catch-statement: Text( x )" when x is the current token.
void TJParser::Fail(std::string_view specific) const {
  std::string message;
  if (!specific.empty()) message.append(specific).append(": ");
  message.append("Text( ").append(lex_.TokenText()).append(" )");
  throw EJSyntaxError(Line(), std::move(message));
}

// Turns the null that means "nothing of this kind starts here" into a syntax error, for places
// where the grammar demands an operand.
TJExpr* TJParser::Required(TJExpr* e) const {
  if (!e) Fail();
  return e;
}

TJStatement* TJParser::Required(TJStatement* s) const {
  if (!s) Fail();
  return s;
}

TJExpr* TJParser::Node(TJExprKind code, TJExpr* left, TJExpr* right, TJExpr* third) {
  // A leaf has height 1 and a parent one more than its tallest child. Nesting cannot replace this
  // limit: a + b + c is built in a loop without deeper recursion, yet the tree grows by a level
  // per operator, here to height 3. Code that walks the tree recursively depends on the bound, and
  // kMaxTreeHeight has to fit the 16 bits of Height.
  int height = 0;
  for (TJExpr* child : {left, right, third})
    if (child) height = std::max<int>(height, child->Height);
  if (height >= kMaxTreeHeight) Fail("nesting too deep");
  TJExpr* e = target_->NewExpr(code);
  e->Left = left;
  e->Right = right;
  e->Third = third;
  e->Height = static_cast<std::uint16_t>(height + 1);
  return e;
}

TJExpr* TJParser::Variable(std::string_view name) {
  TJExpr* e = Node(opVariable);
  e->Symbol = TJString(name);
  return e;
}

TJExpr* TJParser::Constant(TJValue value) {
  TJExpr* e = Node(opConstant);
  e->Value = std::move(value);
  return e;
}

TJExpr* TJParser::List(std::vector<TJExpr*> items) {
  int height = 0;
  // Unlike the children given to Node, the items must not be null. Their number is free, as only
  // the tallest one adds to the height.
  for (TJExpr* item : items) height = std::max<int>(height, item->Height);
  if (height >= kMaxTreeHeight) Fail("nesting too deep");
  TJExpr* e = target_->NewExpr(opList);
  e->Items = std::move(items);
  e->Height = static_cast<std::uint16_t>(height + 1);
  return e;
}

// Unary +, - and ~ of a literal become the literal result.
TJExpr* TJParser::Unary(TJExprKind code, TJExpr* operand) {
  // The operand node is reused for the result, so - -5 first becomes the constant -5 and then the
  // constant 5.
  if (auto op = FoldableUnary(code); op && operand->Code == opConstant) {
    operand->Value = UnaryOperation(*op, operand->Value);
    return operand;
  }
  return Node(code, operand);
}

// Arithmetic, shift, bitwise, logical and comparison operators of two literals become
// the literal result.
TJExpr* TJParser::Binary(TJExprKind code, TJExpr* left, TJExpr* right) {
  // The result replaces the value of the left node, and the right node drops out of the
  // expression. In 1 + 2 * 3 the product folds to 6 first and the sum then to 7. In a + 1 + 2
  // nothing folds, because the left operand of the second + is the node for a + 1.
  if (left->Code == opConstant && right->Code == opConstant) {
    if (auto op = FoldableArithmetic(code)) {
      left->Value = BinaryOperation(*op, left->Value, right->Value);
      return left;
    }
    if (auto op = FoldableComparison(code)) {
      left->Value = CompareOperation(*op, left->Value, right->Value);
      return left;
    }
  }
  return Node(code, left, right);
}

TJStatement* TJParser::NewStatement(TJStatementKind kind, TJExpr* expr) {
  // The statement gets the line that Line() reports at the moment of the call, so moving a call
  // before or after an Advance can change the line recorded.
  TJStatement* s = target_->NewStatement(kind, Line());
  s->Expr = expr;
  return s;
}

// Program -> SourceElement SourceElement*
bool TJParser::Parse(std::string_view unitName) {
  Reset();
  lex_.SetSource(source_);
  // A source without a single token fails here and leaves root_ null, which ImportUnit relies on
  // for an empty library.
  if (!lex_.Next()) return false;
  TJStatement* unit = target_->NewStatement(stUnit, 1);
  if (!unitName.empty()) unit->Expr = Variable(unitName);
  // The unit lies at the bottom of the stack, so functions and classes at the top level get it as
  // their Outer.
  functionStack_.push_back(unit);
  unit->Body = ParseSourceElements();
  functionStack_.pop_back();
  root_ = unit;
  // A unit without statements also yields false, though root_ is set by then.
  return unit->Body != nullptr;
}

// FunctionExpression of "function(){return " text " ;}"
TJExpr* TJParser::ParseEvalText(std::string_view text, TJSyntaxTree& tree) {
  // Puts target_ back on a syntax error as well; otherwise later nodes would go into the caller's
  // tree.
  struct TargetGuard {
    TJSyntaxTree*& target;
    TJSyntaxTree* saved;
    ~TargetGuard() { target = saved; }
  } guard{target_, target_};
  target_ = &tree;
  std::string source = "function(){return ";
  source.append(text).append(" ;}");
  lex_.SetSource(std::move(source));
  // Reset is not called here, so the tree, the imported units and the options of the last Parse
  // stay in force for the text. The stack is replaced because an earlier error may have left
  // entries on it, and the single null gives the wrapping function no Outer.
  functionStack_.assign(1, nullptr);
  nesting_ = 0;
  lex_.Next();
  TJExpr* e = ParseFunctionExpression();
  functionStack_.clear();
  return e;
}

std::optional<std::string> TJParser::FindLibraryFile(std::string_view fileName) const {
  // The name as given wins over the library directories, which are then tried in order with the
  // bare file name. The first file that exists is taken, and an empty directory entry is passed
  // over.
  if (SourceFileExists(fileName)) return std::string(fileName);
  std::string bare = BareFileName(fileName);
  for (const std::string& dir : libraryPath_) {
    if (dir.empty()) continue;
    std::string candidate = dir;
    if (candidate.back() != '/') candidate += '/';
    candidate += bare;
    if (SourceFileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

// SourceElement* (stops at the first token that starts none)
TJStatement* TJParser::ParseSourceElements() {
  TJStatement *first = nullptr, *last = nullptr;
  while (TJStatement* s = ParseSourceElement()) Append(first, last, s);
  return first;
}

// SourceElement -> ClassDeclaration | Import | Statement
TJStatement* TJParser::ParseSourceElement() {
  // Classes and imports are recognised only at this level. Within a block the word class starts no
  // statement, so the list ends there and the missing closing brace is reported.
  switch (Tok()) {
    case tkClass: return ParseClass();
    case tkImport: return ParseImport();
    default: return ParseStatement();
  }
}

// Statement -> FunctionDeclaration | Block | ExpressionStatement | EmptyStatement | If
//   | While | For | Continue | Break | Return | Switch | VariableStatement | Try | Throw
//   | With | DoWhile | Directive
TJStatement* TJParser::ParseStatement() {
  Nesting nesting(*this);
  // A brace at the start of a statement opens a block and the word function a declaration. An
  // object literal or a function expression is reached only where an operand is expected, as in x
  // = {a: 1};
  switch (Tok()) {
    case tkFunction: return ParseFunction();
    case tkLBrace: return ParseBlock();
    case tkSemicolon: return ParseEmpty();
    case tkIf: return ParseIf();
    case tkWhile: return ParseWhile();
    case tkFor: return ParseFor();
    case tkContinue: return ParseJump(stContinue);
    case tkBreak: return ParseJump(stBreak);
    case tkReturn: return ParseReturnOrThrow(stReturn);
    case tkSwitch: return ParseSwitch();
    case tkVar: return ParseVariableStatement(stVar);
    case tkStatic: return ParseVariableStatement(stStatic);
    case tkGlobal: return ParseVariableStatement(stGlobal);
    case tkTry: return ParseTry();
    case tkThrow: return ParseReturnOrThrow(stThrow);
    case tkWith: return ParseWith();
    case tkDo: return ParseDoWhile();
    case tkAt: return ParseDirective();
    default: return ParseExpressionStatement();
  }
}

// Statement*
TJStatement* TJParser::ParseStatementList() {
  TJStatement *first = nullptr, *last = nullptr;
  while (TJStatement* s = ParseStatement()) Append(first, last, s);
  return first;
}

// FunctionDeclaration -> function [Identifier] ( [Identifier (, Identifier)*] ) Block
TJStatement* TJParser::ParseFunction() {
  Advance();
  TJStatement* f = NewStatement(stFunction);
  // Taken before the push, so that Outer is the enclosing function, class or unit and not the
  // function itself.
  f->Outer = functionStack_.empty() ? nullptr : functionStack_.back();
  functionStack_.push_back(f);
  if (Tok() == tkIdentifier) {
    f->Expr = Variable(lex_.Value());
    Advance();
  }
  Expect(tkLParen);
  TJStatement *first = nullptr, *last = nullptr;
  if (Tok() == tkIdentifier) {
    do {
      // Matters from the second round on: after a comma another name is required, so (a, ) is an
      // error.
      if (Tok() != tkIdentifier) Fail();
      Append(first, last, NewStatement(stParameter, Variable(lex_.Value())));
      Advance();
    } while (Accept(tkComma));
  } else {
    // A function without parameters still gets one stParameter, with a null Expr, so code reading
    // the list must check Expr before using it.
    first = NewStatement(stParameter);
  }
  f->Body = first;
  Expect(tkRParen);
  if (Tok() != tkLBrace) Fail();
  TJStatement* body = ParseBlock();
  // Execution that runs past the end of the block meets this return. It is linked behind the block
  // and not put inside it, and has line -1 because no source text stands for it.
  TJStatement* implicitReturn = target_->NewStatement(stReturn, -1);
  implicitReturn->Expr = Node(opNone);
  body->Next = implicitReturn;
  implicitReturn->Prev = body;
  f->Alt = body;
  functionStack_.pop_back();
  return f;
}

// Block -> { Statement* }
TJStatement* TJParser::ParseBlock() {
  Advance();
  TJStatement* body = ParseStatementList();
  Expect(tkRBrace);
  TJStatement* s = NewStatement(stBlock);
  s->Body = body;
  return s;
}

// ExpressionStatement -> Expression ;
TJStatement* TJParser::ParseExpressionStatement() {
  TJExpr* e = ParseExpression();
  if (!e) return nullptr;
  if (Tok() != tkSemicolon) Fail();
  // The statement is made while the semicolon is still the current token, before Advance can move
  // on to another line.
  TJStatement* s = NewStatement(stExpression, e);
  Advance();
  return s;
}

// EmptyStatement -> ;
TJStatement* TJParser::ParseEmpty() {
  TJStatement* s = NewStatement(stEmpty);
  Advance();
  return s;
}

// If -> if ( Expression ) Statement [else Statement]
TJStatement* TJParser::ParseIf() {
  Advance();
  Expect(tkLParen);
  TJExpr* condition = Required(ParseExpression());
  Expect(tkRParen);
  TJStatement* then = Required(ParseStatement());
  // The innermost if that is still open takes the else, since its own call gets to look for the
  // word first.
  TJStatement* otherwise = Accept(tkElse) ? Required(ParseStatement()) : nullptr;
  TJStatement* s = NewStatement(stIf, condition);
  s->Body = then;
  s->Alt = otherwise;
  return s;
}

// While -> while ( Expression ) Statement
TJStatement* TJParser::ParseWhile() {
  Advance();
  Expect(tkLParen);
  TJExpr* condition = Required(ParseExpression());
  Expect(tkRParen);
  TJStatement* body = Required(ParseStatement());
  TJStatement* s = NewStatement(stWhile, condition);
  s->Body = body;
  return s;
}

// DoWhile -> do Statement while ( Expression ) ;   (the ; stays in the stream)
TJStatement* TJParser::ParseDoWhile() {
  Advance();
  TJStatement* body = Required(ParseStatement());
  Expect(tkWhile);
  Expect(tkLParen);
  TJExpr* condition = Required(ParseExpression());
  Expect(tkRParen);
  // The semicolon is only checked. A statement list that goes on from here reads it as an empty
  // statement.
  if (Tok() != tkSemicolon) Fail();
  TJStatement* s = NewStatement(stDoWhile, condition);
  s->Body = body;
  return s;
}

// For -> for ( [ForInit] ; [Expression] ; [Expression] ) Statement
//      | for ( ForInit in PostfixExpression ) Statement
// ForInit -> Expression | var Expression
TJStatement* TJParser::ParseFor() {
  Advance();
  Expect(tkLParen);
  // With var, the whole expression goes under one opLocal node, commas included: var i = 0, j = 1
  // gives opLocal over opComma over the two assignments. The word in is no binary operator, so the
  // expression stops in front of it and the loop form can be told by the next token.
  TJExpr* init = Accept(tkVar) ? Node(opLocal, Required(ParseExpression())) : ParseExpression();
  if (init && Tok() == tkIn) {
    Advance();
    // Only a postfix expression is read, so in k in a + b the + is met where the closing
    // parenthesis must stand; (a + b) in parentheses works.
    TJExpr* object = Required(ParsePostfix());
    Expect(tkRParen);
    TJStatement* body = Required(ParseStatement());
    auto version7 = Option("VERSION7");
    TJStatement* s = NewStatement(version7 && *version7 != 0 ? stForInValues : stForIn, init);
    s->Body = body;
    // Alt holds a statement, so the object to walk is wrapped in an stExpression.
    s->Alt = NewStatement(stExpression, object);
    return s;
  }
  Expect(tkSemicolon);
  TJExpr* condition = ParseExpression();
  Expect(tkSemicolon);
  TJExpr* increment = ParseExpression();
  Expect(tkRParen);
  TJStatement* body = Required(ParseStatement());
  TJStatement* s = NewStatement(stFor, init);
  s->Body = body;
  // Alt leads a pair in fixed order, condition and then increment. Both statements exist even in
  // for (;;), where init and both expressions are null.
  s->Alt = NewStatement(stExpression, condition);
  s->Alt->Next = NewStatement(stExpression, increment);
  s->Alt->Next->Prev = s->Alt;
  return s;
}

// Continue -> continue ;   Break -> break ;   (the ; stays in the stream)
TJStatement* TJParser::ParseJump(TJStatementKind kind) {
  Advance();
  if (Tok() != tkSemicolon) Fail();
  return NewStatement(kind);
}

// Return -> return [Expression] ;   Throw -> throw [Expression] ;
TJStatement* TJParser::ParseReturnOrThrow(TJStatementKind kind) {
  Advance();
  TJExpr* e = ParseExpression();
  // A null expression is accepted, so a plain return; gives a statement without Expr.
  Expect(tkSemicolon);
  return NewStatement(kind, e);
}

// Switch -> switch ( Expression ) { CaseClause CaseClause* }
TJStatement* TJParser::ParseSwitch() {
  Advance();
  Expect(tkLParen);
  TJExpr* e = Required(ParseExpression());
  Expect(tkRParen);
  Expect(tkLBrace);
  bool seenDefault = false;
  TJStatement *first = nullptr, *last = nullptr;
  // The first clause is required, so an empty switch body is a syntax error.
  Append(first, last, Required(ParseCaseClause(seenDefault)));
  while (TJStatement* clause = ParseCaseClause(seenDefault)) Append(first, last, clause);
  Expect(tkRBrace);
  TJStatement* s = NewStatement(stSwitch, e);
  s->Body = first;
  return s;
}

// CaseClause -> case Expression : Statement* | default : Statement*
TJStatement* TJParser::ParseCaseClause(bool& seenDefault) {
  TJExpr* e = nullptr;
  if (Tok() == tkCase) {
    Advance();
    e = Required(ParseExpression());
  } else if (Tok() == tkDefault) {
    // The flag belongs to one ParseSwitch call, so a nested switch may have a default of its own.
    if (seenDefault) Fail();
    seenDefault = true;
    Advance();
  } else {
    return nullptr;
  }
  Expect(tkColon);
  TJStatement* body = ParseStatementList();
  // A null Expr marks the default clause. In case 1: case 2: the first clause has a null Body,
  // since the list stops at the next case.
  TJStatement* s = NewStatement(stCase, e);
  s->Body = body;
  return s;
}

// VariableStatement -> (var | static | global) VariableDeclaration (, VariableDeclaration)* ;
TJStatement* TJParser::ParseVariableStatement(TJStatementKind kind) {
  Advance();
  TJStatement *first = nullptr, *last = nullptr;
  do {
    Append(first, last, Required(ParseVariableDeclaration()));
  } while (Accept(tkComma));
  Expect(tkSemicolon);
  TJStatement* s = NewStatement(kind);
  s->Body = first;
  return s;
}

// VariableDeclaration -> Identifier [= AssignmentExpression]
TJStatement* TJParser::ParseVariableDeclaration() {
  if (Tok() != tkIdentifier) return nullptr;
  TJString name(lex_.Value());
  Advance();
  // ParseAssignment stops at a comma, which therefore separates declarations: var a = 1, b
  // declares two variables.
  TJExpr* init = Accept(tkAssign) ? Required(ParseAssignment()) : nullptr;
  // The initial value hangs on the Left of the variable's own node, with no opAssign in between; a
  // null Left means that none was given.
  TJExpr* variable = Node(opVariable, init);
  variable->Symbol = std::move(name);
  return NewStatement(stVariable, variable);
}

// Try -> try Statement [catch [( [Identifier] )] Statement] [finally Statement]
TJStatement* TJParser::ParseTry() {
  Advance();
  TJStatement* body = Required(ParseStatement());
  TJStatement* handler = nullptr;
  if (Accept(tkCatch)) {
    TJExpr* variable = nullptr;
    // The parentheses may be missing or empty, and then the stCatch has no variable. One that
    // directly follows catch is always read as enclosing the variable, never as the start of the
    // handler.
    if (Accept(tkLParen)) {
      if (Tok() == tkIdentifier) {
        variable = Variable(lex_.Value());
        Advance();
      }
      Expect(tkRParen);
    }
    TJStatement* h = Required(ParseStatement());
    handler = NewStatement(stCatch, variable);
    handler->Body = h;
  }
  TJStatement* final = nullptr;
  if (Accept(tkFinally)) {
    TJStatement* f = Required(ParseStatement());
    final = NewStatement(stFinally);
    final->Body = f;
  }
  if (!handler && !final) Fail("not found catch-statement");
  TJStatement* s = NewStatement(stTry);
  s->Body = body;
  s->Alt = handler;
  // Outer holds the finally part here, unlike in functions and classes, where it points to the
  // enclosing one.
  s->Outer = final;
  return s;
}

// With -> with ( Expression ) Statement
TJStatement* TJParser::ParseWith() {
  Advance();
  Expect(tkLParen);
  TJExpr* e = Required(ParseExpression());
  Expect(tkRParen);
  TJStatement* body = Required(ParseStatement());
  TJStatement* s = NewStatement(stWith, e);
  s->Body = body;
  return s;
}

// Directive -> @ set @ Identifier = Expression   (no ; is consumed)
TJStatement* TJParser::ParseDirective() {
  Advance();
  if (Tok() != tkIdentifier || lex_.Value() != "set") Fail();
  Advance();
  Expect(tkAt);
  if (Tok() != tkIdentifier) Fail();
  std::string name = lex_.Value();
  Advance();
  Expect(tkAssign);
  TJExpr* value = Required(ParseExpression());
  // The value must be known while parsing. Folding has already run, so -1 or 1 + 2 passes as a
  // constant, while a variable does not.
  if (value->Code != opConstant || !(value->Value.IsInteger() || value->Value.IsBool())) Fail();
  // Takes effect for what is parsed from here on, as the options are looked up while operators and
  // loops are read. Setting a name again replaces its value.
  options_[name] = value->Value.ToInteger();
  return NewStatement(stEmpty);
}

// ClassDeclaration -> class Identifier [( Identifier ) | extends Identifier] { ClassElement* }
TJStatement* TJParser::ParseClass() {
  Advance();
  TJStatement* c = NewStatement(stClass);
  c->Outer = functionStack_.empty() ? nullptr : functionStack_.back();
  functionStack_.push_back(c);
  if (Tok() != tkIdentifier) Fail();
  TJString name(lex_.Value());
  Advance();
  TJExpr* base = nullptr;
  // Both ways to name a base class give the same tree, with the base as Left of the class name's
  // node. Only the parenthesized one needs a closing token.
  bool parenthesized = Accept(tkLParen);
  if (parenthesized || Accept(tkExtends)) {
    if (Tok() != tkIdentifier) Fail();
    base = Variable(lex_.Value());
    Advance();
    if (parenthesized) Expect(tkRParen);
  }
  c->Expr = Node(opVariable, base);
  c->Expr->Symbol = std::move(name);
  Expect(tkLBrace);
  TJStatement *first = nullptr, *last = nullptr;
  while (Tok() != tkRBrace) Append(first, last, Required(ParseClassElement()));
  Advance();
  c->Body = first;
  functionStack_.pop_back();
  return c;
}

// ClassElement -> FunctionDeclaration | VariableStatement | VariableDeclaration ;
TJStatement* TJParser::ParseClassElement() {
  switch (Tok()) {
    case tkFunction: return ParseFunction();
    case tkVar: return ParseVariableStatement(stVar);
    case tkStatic: return ParseVariableStatement(stStatic);
    case tkGlobal: return ParseVariableStatement(stGlobal);
    case tkIdentifier: {
      // A field written without var becomes a bare stVariable in the class body, while the var,
      // static and global forms wrap theirs in a statement of that kind.
      TJStatement* d = ParseVariableDeclaration();
      Expect(tkSemicolon);
      return d;
    }
    default: return nullptr;
  }
}

// Import -> import Identifier ; | import Identifier . * ;
TJStatement* TJParser::ParseImport() {
  Advance();
  if (Tok() != tkIdentifier) Fail();
  std::string name = lex_.Value();
  Advance();
  bool splice = false;
  if (Accept(tkDot)) {
    if (Tok() != tkMultiplicative || lex_.SubCode() != '*') Fail();
    Advance();
    splice = true;
  }
  if (Tok() != tkSemicolon) Fail();
  std::string fileName = name + ".scv";
  std::optional<std::string> path = FindLibraryFile(fileName);
  if (!path) Fail("file not found: " + fileName);
  if (!splice) {
    // The semicolon is passed only after the library has been parsed, so an error in finding or
    // opening it is reported at the import.
    TJStatement* unit = ImportUnit(name, *path);
    Advance();
    return unit;
  }
  // Counts the splices of one Parse in total, not their depth: the thousandth is accepted and the
  // next one fails. ImportUnit needs no such count, as it compares paths.
  if (++splices_ > kMaxSplicedImports) Fail("recursive import: " + fileName);
  std::string text = ReadLibrary(fileName, *path);
  TJStatement* s = NewStatement(stEmpty);
  // The text must be inserted before Advance, so that the next token can come from the library.
  // Spliced code is read by this parser and shares its options and its function stack.
  lex_.InsertSource(text);
  Advance();
  return s;
}

// The library's unit, parsed by a child parser of its own.
TJStatement* TJParser::ImportUnit(const std::string& name, const std::string& path) {
  std::string fileName = name + ".scv";
  std::string canonical = CanonicalPath(path);
  // The chain holds only the files being imported at the moment. If a imports b and b imports a,
  // the chain is a, b when a turns up again, and that fails; two separate imports of one library
  // are allowed and parse it twice.
  if (std::find(importChain_.begin(), importChain_.end(), canonical) != importChain_.end())
    Fail("recursive import: " + fileName);
  auto child = std::make_unique<TJParser>();
  child->importChain_ = importChain_;
  child->importChain_.push_back(canonical);
  child->SetSource(ReadLibrary(fileName, path));
  child->lex_.SetDebugHook(lex_.GetDebugHook());
  // The child starts with no options, so directives of the importing text do not reach the
  // library, nor do the library's come back.
  child->Parse(name);
  TJStatement* unit = child->Root();
  // The unit's nodes belong to the child's tree, so the child must live as long as this parser's
  // own tree.
  children_.push_back(std::move(child));
  return unit ? unit : NewStatement(stEmpty);
}

std::string TJParser::ReadLibrary(const std::string& fileName, const std::string& path) const {
  std::optional<std::string> text = ReadSourceFile(path);
  if (!text) Fail("can not open: " + fileName);
  return std::move(*text);
}

// Expression -> AssignmentExpression (, AssignmentExpression)*
TJExpr* TJParser::ParseExpression() {
  TJExpr* e = ParseAssignment();
  if (!e) return nullptr;
  while (Accept(tkComma)) e = Node(opComma, e, Required(ParseAssignment()));
  return e;
}

// AssignmentExpression -> ConditionalExpression [(= | op=) AssignmentExpression]
TJExpr* TJParser::ParseAssignment() {
  Nesting nesting(*this);
  TJExpr* target = ParseConditional();
  if (!target) return nullptr;
  TJExprKind code;
  if (Tok() == tkAssign)
    code = opAssign;
  else if (Tok() == tkCompoundAssign)
    code = CompoundAssignKind(lex_.SubCode());
  else
    return target;
  // The operator is left unread when nothing can be assigned to. For 1 = 2; the statement then
  // finds = in place of its semicolon and reports it.
  if (!ContainsReference(target)) return target;
  Advance();
  // The recursion makes assignment group to the right, so a = b = 3 assigns to b first.
  return Node(code, target, Required(ParseAssignment()));
}

// ConditionalExpression -> OrExpression [? Expression : ConditionalExpression]
TJExpr* TJParser::ParseConditional() {
  Nesting nesting(*this);
  TJExpr* condition = ParseBinary(0);
  if (!condition || !Accept(tkQuestion)) return condition;
  TJExpr* then = Required(ParseExpression());
  Expect(tkColon);
  // The last part is again a conditional, so a ? b : c ? d : e groups as a ? b : (c ? d : e). The
  // middle part may contain commas.
  return Node(opConditional, condition, then, Required(ParseConditional()));
}

// Binary levels, weakest first; each is Next (op Next)*, left-associative:
//   0 OrExpression -> AndExpression (|| AndExpression)*
//   1 AndExpression -> BitOrExpression (&& BitOrExpression)*
//   2 BitOrExpression -> BitXorExpression (| BitXorExpression)*
//   3 BitXorExpression -> BitAndExpression (^ BitAndExpression)*
//   4 BitAndExpression -> EqualityExpression (& EqualityExpression)*
//   5 EqualityExpression -> RelationalExpression ((== != === !==) RelationalExpression)*
//   6 RelationalExpression -> ShiftExpression ((< > <= >=) ShiftExpression)*
//   7 ShiftExpression -> AdditiveExpression ((<< >> >>>) AdditiveExpression)*
//   8 AdditiveExpression -> MultiplicativeExpression ((+ -) MultiplicativeExpression)*
//   9 MultiplicativeExpression -> UnaryExpression ((* / %) UnaryExpression)*
TJExpr* TJParser::ParseBinary(int level) {
  if (level == kBinaryLevels) return ParseUnary();
  TJExpr* left = ParseBinary(level + 1);
  if (!left) return nullptr;
  // Operands come from the next stronger level, which leaves equal operators to this loop and
  // groups them to the left: 10 - 4 - 3 is 6 - 3. Calling the same level for the right operand
  // would make it 10 - 1.
  for (TJExprKind code = BinaryOperatorAt(level); code != opNone; code = BinaryOperatorAt(level)) {
    Advance();
    left = Binary(code, left, Required(ParseBinary(level + 1)));
  }
  return left;
}

// The operator kind of the current token at a binary level, opNone when it is none.
TJExprKind TJParser::BinaryOperatorAt(int level) const {
  const char sub = lex_.SubCode();
  // Looked up anew at an operator, so a directive changes only the && and || that come after it.
  auto shortCircuit = [this] {
    auto option = Option("SHORT_CIRCUIT");
    return !(option && *option == 0);
  };
  switch (level) {
    case 0: return Tok() != tkOrOr ? opNone : shortCircuit() ? opOr : opOrAll;
    case 1: return Tok() != tkAndAnd ? opNone : shortCircuit() ? opAnd : opAndAll;
    case 2: return Tok() == tkBitOr ? opBitOr : opNone;
    case 3: return Tok() == tkBitXor ? opBitXor : opNone;
    case 4: return Tok() == tkBitAnd ? opBitAnd : opNone;
    case 5:
      if (Tok() != tkEquality) return opNone;
      switch (sub) {
        case subcode::kEqual: return opEQ;
        case subcode::kTriple: return opStrictEQ;
        case subcode::kNotEqual: return opNE;
        default: return opStrictNE;
      }
    case 6:
      if (Tok() != tkRelational) return opNone;
      switch (sub) {
        case '<': return opLT;
        case '>': return opGT;
        case subcode::kLessEqual: return opLE;
        default: return opGE;
      }
    case 7:
      if (Tok() != tkShift) return opNone;
      return sub == '<' ? opShl : sub == '>' ? opShr : opUShr;
    case 8:
      if (Tok() != tkAdditive) return opNone;
      return sub == '+' ? opAdd : opSub;
    default:
      if (Tok() != tkMultiplicative) return opNone;
      return sub == '*' ? opMul : sub == '/' ? opDiv : opMod;
  }
}

// UnaryExpression -> PostfixExpression | (++ -- + - ! ~) UnaryExpression
TJExpr* TJParser::ParseUnary() {
  Nesting nesting(*this);
  // Read before Advance, because the sub-code belongs to the current token.
  const char sub = lex_.SubCode();
  TJExprKind code;
  switch (Tok()) {
    case tkIncDec: code = sub == '+' ? opPreInc : opPreDec; break;
    case tkAdditive: code = sub == '+' ? opPlus : opMinus; break;
    case tkUnary: code = sub == '!' ? opNot : opBitNot; break;
    default: return ParsePostfix();
  }
  Advance();
  // The operand is read by ParseUnary itself, so prefixes can be stacked. Suffixes bind tighter:
  // -a.b negates the member.
  return Unary(code, Required(ParseUnary()));
}

// PostfixExpression -> PrimaryExpression Suffix*
// Suffix -> ( Arguments ) | [ Arguments ] | . Identifier [( Arguments ) | [ Arguments ]]
//         | ++ | --        (either closing bracket closes either opening one)
TJExpr* TJParser::ParsePostfix() {
  TJExpr* e = ParsePrimary();
  if (!e) return nullptr;
  auto arguments = [this] {
    Advance();
    TJExpr* args = ParseArguments();
    if (Tok() != tkRParen && Tok() != tkRBracket) Fail();
    Advance();
    return args;
  };
  for (;;) {
    switch (Tok()) {
      case tkLParen:
      case tkLBracket: {
        TJExpr* args = arguments();
        // Parentheses and brackets give the same node, so f(1) and f[1] cannot be told apart in
        // the tree. Without arguments Right is null.
        e = Node(opCall, e, args);
        break;
      }
      case tkDot: {
        Advance();
        if (Tok() != tkIdentifier) Fail();
        TJExpr* name = Variable(lex_.Value());
        Advance();
        if (Tok() == tkLParen || Tok() == tkLBracket) {
          TJExpr* args = arguments();
          // A name followed directly by arguments makes one node of object, name and arguments, so
          // that o.f(1) is not a call on the result of a separate member read.
          e = Node(opMemberCall, e, name, args);
        } else {
          e = Node(opMember, e, name);
        }
        break;
      }
      case tkIncDec:
        e = Node(lex_.SubCode() == '+' ? opPostInc : opPostDec, e);
        Advance();
        break;
      default:
        return e;
    }
  }
}

// PrimaryExpression -> ( Expression ) | typeof Expression | void Expression
//   | delete Expression | { [Property (, Property)*] } | [ Arguments ] | Identifier
//   | Literal | new Identifier [( Arguments )] | this | super [. Identifier]
TJExpr* TJParser::ParsePrimary() {
  switch (Tok()) {
    case tkLParen: return ParseParenthesized();
    case tkTypeof: return ParseKeywordOperand(opTypeof);
    case tkVoid: return ParseKeywordOperand(opVoid);
    case tkDelete: return ParseKeywordOperand(opDelete);
    case tkLBrace: return ParseObjectLiteral();
    case tkLBracket: {
      Advance();
      TJExpr* items = ParseArguments();
      Expect(tkRBracket);
      return Node(opArray, items);
    }
    case tkIdentifier: {
      TJExpr* v = Variable(lex_.Value());
      Advance();
      return v;
    }
    case tkNew: return ParseNew();
    case tkThis: Advance(); return Node(opThis);
    case tkSuper: return ParseSuper();
    default: return ParseLiteral();
  }
}

// ( Expression )
TJExpr* TJParser::ParseParenthesized() {
  Advance();
  TJExpr* e = Required(ParseExpression());
  Expect(tkRParen);
  return e;
}

// (typeof | void | delete) Expression; a parenthesis right after the keyword encloses
// the whole operand.
TJExpr* TJParser::ParseKeywordOperand(TJExprKind code) {
  Advance();
  // Without parentheses the operand runs on as far as an expression can, commas included: typeof a
  // + b covers the sum. With them it ends at the closing one, so typeof (a) + b adds b to the
  // result of typeof.
  TJExpr* operand = Tok() == tkLParen ? ParseParenthesized() : Required(ParseExpression());
  return Node(code, operand);
}

// { [Property (, Property)*] }
TJExpr* TJParser::ParseObjectLiteral() {
  Advance();
  std::vector<TJExpr*> properties;
  if (Tok() != tkRBrace) {
    do {
      // A comma must be followed by another property, so {a: 1, } is an error.
      properties.push_back(Required(ParseProperty()));
    } while (Accept(tkComma));
  }
  Expect(tkRBrace);
  return Node(opObject, properties.empty() ? nullptr : List(std::move(properties)));
}

// Property -> (Identifier | string | number) [: AssignmentExpression]
TJExpr* TJParser::ParseProperty() {
  TJExpr* key;
  switch (Tok()) {
    case tkIdentifier: key = Variable(lex_.Value()); break;
    case tkString: key = Constant(TJValue::String(lex_.Value())); break;
    case tkInteger: key = Constant(TJValue::Integer(lex_.IntValue())); break;
    case tkFloat: key = Constant(TJValue::Double(lex_.DoubleValue())); break;
    default: return nullptr;
  }
  Advance();
  // A property may consist of its key alone, and its node then has a null Right.
  TJExpr* value = Accept(tkColon) ? Required(ParseAssignment()) : nullptr;
  return Node(opProperty, key, value);
}

// Arguments -> [AssignmentExpression (, AssignmentExpression)*]
TJExpr* TJParser::ParseArguments() {
  TJExpr* first = ParseAssignment();
  // No arguments give null and not an empty list, which covers f() as well as [].
  if (!first) return nullptr;
  std::vector<TJExpr*> items{first};
  while (Accept(tkComma)) items.push_back(Required(ParseAssignment()));
  return List(std::move(items));
}

// new Identifier [( Arguments )]
TJExpr* TJParser::ParseNew() {
  Advance();
  // Takes a single name, so new a.b() creates an a and then calls b on it, the rest being read as
  // a suffix by ParsePostfix.
  if (Tok() != tkIdentifier) Fail();
  TJExpr* name = Variable(lex_.Value());
  Advance();
  TJExpr* args = nullptr;
  if (Accept(tkLParen)) {
    args = ParseArguments();
    Expect(tkRParen);
  }
  return Node(opNew, name, args);
}

// super [. Identifier]
TJExpr* TJParser::ParseSuper() {
  Advance();
  // A super that stands alone is the same as this. For super.f(1) only the member node is made
  // here, and ParsePostfix puts the call around it.
  if (!Accept(tkDot)) return Node(opThis);
  if (Tok() != tkIdentifier) Fail();
  TJExpr* name = Variable(lex_.Value());
  Advance();
  return Node(opSuperMember, nullptr, name);
}

// FunctionExpression -> FunctionDeclaration used as an operand; a named one assigns its
// name when the expression runs.
TJExpr* TJParser::ParseFunctionExpression() {
  TJStatement* f = ParseFunction();
  TJExpr* literal = Node(opFunction);
  literal->Statement = f;
  // For a named function the result is an opAssign and not the opFunction itself, so callers
  // cannot count on the kind of node. The wrapper of ParseEvalText has no name and takes the first
  // way.
  if (!f->Expr) return literal;
  return Node(opAssign, Variable(f->Expr->Symbol), literal);
}

// Literal -> integer | floating | string | regular expression | true | false | null
//   | FunctionExpression | NaN
TJExpr* TJParser::ParseLiteral() {
  TJValue value;
  switch (Tok()) {
    case tkInteger: value.SetInteger(lex_.IntValue()); break;
    case tkFloat: value.SetDouble(lex_.DoubleValue()); break;
    case tkString: value.SetString(LiteralText(lex_.Value())); break;
    case tkRegExp: {
      // pattern NUL flags; the pattern itself may hold NUL characters
      const std::string& text = lex_.Value();
      // The last NUL divides the text, so one within the pattern stays part of it. The reference
      // points to the current token's text and must be used before the Advance below.
      std::size_t split = text.rfind('\0');
      value.SetRegExp(std::string_view(text).substr(0, split), std::string_view(text).substr(split + 1));
      break;
    }
    case tkTrue: value.SetBool(true); break;
    case tkFalse: value.SetBool(false); break;
    case tkNull: value.SetNull(); break;
    case tkNaN: value.SetNaN(); break;
    // Returns at once, because ParseFunction has already consumed its tokens and the Advance below
    // would skip the one after the body.
    case tkFunction: return ParseFunctionExpression();
    default: return nullptr;
  }
  Advance();
  return Constant(std::move(value));
}

}  // namespace scrivel
