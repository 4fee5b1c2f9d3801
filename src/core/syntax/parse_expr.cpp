// Expressions, in the language's grammar with its precedence, for a
// definition's discriminants, array lengths and const arguments. Nothing
// reads their structure: the grammar only finds where each one ends, so the
// content of a group is taken whole, as the compiler has already checked it.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

// Binding strength of the binary operators, weakest first.
enum Precedence : int {
  kLowest = 0,
  kAssign,  // right-associative
  kRange,
  kOr,
  kAnd,
  kCompare,
  kBitOr,
  kBitXor,
  kBitAnd,
  kShift,
  kSum,
  kProduct,
  kCast,
};

struct BinaryOp {
  std::string_view text;
  int precedence;
};

// Longest first, so that `<<=` is not read as `<<` and `<<` not as `<`.
constexpr BinaryOp kBinaryOps[] = {
    {"<<=", kAssign}, {">>=", kAssign}, {"..=", kRange},  {"...", kRange},
    {"==", kCompare}, {"!=", kCompare}, {"<=", kCompare}, {">=", kCompare},
    {"&&", kAnd},     {"||", kOr},      {"+=", kAssign},  {"-=", kAssign},
    {"*=", kAssign},  {"/=", kAssign},  {"%=", kAssign},  {"^=", kAssign},
    {"&=", kAssign},  {"|=", kAssign},  {"<<", kShift},   {">>", kShift},
    {"..", kRange},   {"=", kAssign},   {"<", kCompare},  {">", kCompare},
    {"|", kBitOr},    {"^", kBitXor},   {"&", kBitAnd},   {"+", kSum},
    {"-", kSum},      {"*", kProduct},  {"/", kProduct},  {"%", kProduct},
};

// The binary operator at the position, if any; `as` is one too.
const BinaryOp* peek_binary_op(Parser& p) {
  static constexpr BinaryOp kAs = {"as", kCast};
  if (peek_ident(p, "as")) return &kAs;
  if (peek_op(p, "=>") || peek_op(p, "->")) return nullptr;
  for (const BinaryOp& op : kBinaryOps)
    if (peek_op(p, op.text)) return &op;
  return nullptr;
}

bool peek_brace(Parser& p) {
  const Token* t = peek(p);
  return t != nullptr && is_open(*t, Delimiter::Brace);
}

// Words that begin an expression although they are keywords.
bool is_expr_keyword(std::string_view text) {
  static constexpr std::string_view kWords[] = {
      "async",  "box",   "break", "const",  "continue", "crate", "do",
      "false",  "for",   "if",    "let",    "loop",     "match", "move",
      "return", "self",  "Self",  "static", "super",    "true",  "try",
      "unsafe", "while", "yield", "become"};
  for (std::string_view w : kWords)
    if (w == text) return true;
  return false;
}

// Whether the next token can begin an expression: what decides whether
// `return`, `break`, `..` and the like have an operand.
bool starts_expr(Parser& p, bool no_struct) {
  const Token* t = peek(p);
  if (t == nullptr) return false;
  switch (t->kind) {
    case TokenKind::Literal:
      return true;
    case TokenKind::Ident:
      return !is_keyword(t->text) || is_expr_keyword(t->text);
    case TokenKind::Open:
      return !(no_struct && t->delimiter == Delimiter::Brace);
    case TokenKind::Close:
      return false;
    case TokenKind::Punct:
      break;
  }
  if (peek_lifetime(p)) return true;  // a label
  for (std::string_view op : {"!=", "-=", "*=", "&=", "|=", "<=", "<<="})
    if (peek_op(p, op)) return false;
  switch (t->text[0]) {
    case '-':
    case '!':
    case '*':
    case '&':
    case '|':
    case '<':
    case '#':
      return true;
    case '.':
      return peek_op(p, "..");
    case ':':
      return peek_op(p, "::");
    default:
      return false;
  }
}

bool take_brace_group(Parser& p, Tokens& out) {
  if (!peek_brace(p)) return expected(p, "`{`");
  push_tree(out, p);
  return true;
}

bool parse_unary(Parser& p, Tokens& out, bool no_struct);
bool parse_expr_prec(Parser& p, Tokens& out, int min_precedence,
                     bool no_struct);

// `|a, b: T| body`, `|| body`, `move |x| -> T { … }`, after any prefix.
bool parse_closure(Parser& p, Tokens& out, bool no_struct) {
  if (peek_op(p, "||")) {
    push_token(out, bump(p));
    push_token(out, bump(p));
  } else {
    if (!peek_punct(p, '|')) return expected(p, "`|`");
    push_token(out, bump(p));
    while (!peek_punct(p, '|')) {
      std::vector<Attribute> attrs;
      if (!parse_attributes(p, attrs)) return false;
      push_attributes(out, attrs);
      if (!parse_pattern(p, out, false)) return false;
      if (peek_punct(p, ':') && !peek_op(p, "::")) {
        push_token(out, bump(p));
        if (!parse_type(p, out, true)) return false;
      }
      Token comma;
      if (eat_punct(p, ',', &comma)) {
        push_token(out, comma);
      } else if (!peek_punct(p, '|')) {
        return expected(p, "`,` or `|`");
      }
    }
    push_token(out, bump(p));
  }
  if (peek_op(p, "->")) {
    push_token(out, bump(p));
    push_token(out, bump(p));
    if (!parse_type(p, out, true)) return false;
    return take_brace_group(p, out);
  }
  return parse_expr_prec(p, out, kLowest, no_struct);
}

// The words that may stand before a closure's parameters.
bool is_closure_qualifier(const Token& t) {
  return is_ident(t, "static") || is_ident(t, "async") || is_ident(t, "move") ||
         is_ident(t, "const");
}

bool starts_closure(Parser& p) {
  for (std::size_t k = 0;; ++k) {
    const Token* t = peek_at(p, k);
    if (t == nullptr || is_punct(*t, '|')) return t != nullptr;
    if (!is_closure_qualifier(*t)) return false;
  }
}

bool parse_closure_with_prefix(Parser& p, Tokens& out, bool no_struct) {
  if (peek_ident(p, "for")) {
    std::vector<Token> binder;
    if (!parse_for_lifetimes(p, binder)) return false;
    for (const Token& t : binder) push_token(out, t);
  }
  for (const Token* t = peek(p); t != nullptr && is_closure_qualifier(*t);
       t = peek(p))
    push_token(out, bump(p));
  return parse_closure(p, out, no_struct);
}

// `if cond { … } else if cond { … } else { … }`
bool parse_if(Parser& p, Tokens& out) {
  Nesting nesting(p);
  if (too_deep(p)) return false;
  push_token(out, bump(p));  // `if`
  if (!parse_expr_prec(p, out, kLowest, true) || !take_brace_group(p, out))
    return false;
  Token kw;
  if (!eat_ident(p, "else", &kw)) return true;
  push_token(out, kw);
  if (peek_ident(p, "if")) return parse_if(p, out);
  return take_brace_group(p, out);
}

// An optional operand, as after `return` or `break`.
bool parse_optional_operand(Parser& p, Tokens& out, bool no_struct) {
  if (!starts_expr(p, no_struct)) return true;
  return parse_expr_prec(p, out, kLowest, no_struct);
}

// A path expression and what may follow it directly: `m!(…)` or a struct
// literal `S { … }`.
bool parse_path_expr(Parser& p, Tokens& out, bool no_struct) {
  if (!parse_value_path(p, out)) return false;
  if (peek_macro_bang(p)) return parse_macro_arguments(p, out);
  if (!no_struct && peek_brace(p)) push_tree(out, p);
  return true;
}

bool parse_labeled(Parser& p, Tokens& out) {
  push_token(out, bump(p));  // the label's `'`
  push_token(out, bump(p));
  if (!peek_punct(p, ':') || peek_op(p, "::")) return expected(p, "`:`");
  push_token(out, bump(p));
  const Token* t = peek(p);
  if (t != nullptr && (is_ident(*t, "loop") || is_ident(*t, "while") ||
                       is_ident(*t, "for") || is_open(*t, Delimiter::Brace)))
    return parse_unary(p, out, false);
  return expected(p, "`loop`, `while`, `for` or a block");
}

// Operands that begin with a keyword.
bool parse_keyword_expr(Parser& p, Tokens& out, const Token& t,
                        bool no_struct) {
  std::string_view word = t.text;
  if (word == "if") return parse_if(p, out);
  if (word == "match" || word == "while") {
    push_token(out, bump(p));
    return parse_expr_prec(p, out, kLowest, true) && take_brace_group(p, out);
  }
  if (word == "for") {
    const Token* next = peek_at(p, 1);
    if (next != nullptr && is_punct(*next, '<'))
      return parse_closure_with_prefix(p, out, no_struct);
    push_token(out, bump(p));
    if (!parse_pattern(p, out, true)) return false;
    Token in;
    if (!eat_ident(p, "in", &in)) return expected(p, "`in`");
    push_token(out, in);
    return parse_expr_prec(p, out, kLowest, true) && take_brace_group(p, out);
  }
  if (word == "loop" || word == "unsafe" || word == "try") {
    push_token(out, bump(p));
    return take_brace_group(p, out);
  }
  if (word == "const" || word == "async") {
    if (starts_closure(p)) return parse_closure_with_prefix(p, out, no_struct);
    push_token(out, bump(p));
    Token mv;
    if (word == "async" && eat_ident(p, "move", &mv)) push_token(out, mv);
    return take_brace_group(p, out);
  }
  if (word == "move" || word == "static")
    return parse_closure_with_prefix(p, out, no_struct);
  if (word == "return" || word == "yield" || word == "become" ||
      word == "box") {
    push_token(out, bump(p));
    if (word == "box") return parse_unary(p, out, no_struct);
    return parse_optional_operand(p, out, no_struct);
  }
  if (word == "do") {
    push_token(out, bump(p));
    Token yeet;
    if (!eat_ident(p, "yeet", &yeet)) return expected(p, "`yeet`");
    push_token(out, yeet);
    return parse_optional_operand(p, out, no_struct);
  }
  if (word == "break" || word == "continue") {
    push_token(out, bump(p));
    if (peek_lifetime(p)) {
      push_token(out, bump(p));
      push_token(out, bump(p));
    }
    if (word == "continue") return true;
    return parse_optional_operand(p, out, no_struct);
  }
  if (word == "let") {
    // The scrutinee binds tighter than `&&` and `||`, which chain lets.
    push_token(out, bump(p));
    if (!parse_pattern(p, out, true)) return false;
    Token eq;
    if (!eat_punct(p, '=', &eq)) return expected(p, "`=`");
    push_token(out, eq);
    return parse_expr_prec(p, out, kCompare, no_struct);
  }
  if (word == "true" || word == "false") {
    push_token(out, bump(p));
    return true;
  }
  return parse_path_expr(p, out, no_struct);  // self, Self, super, crate
}

bool parse_primary(Parser& p, Tokens& out, bool no_struct) {
  if (at_whole_group(p)) {
    // What a macro substituted is one operand; a path may still be followed
    // by a struct literal's fields.
    push_tree(out, p);
    if (!no_struct && peek_brace(p)) push_tree(out, p);
    return true;
  }
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "expression");
  switch (t->kind) {
    case TokenKind::Literal:
    case TokenKind::Open:
      push_tree(out, p);
      return true;
    case TokenKind::Close:
      return expected(p, "expression");
    case TokenKind::Ident:
      if (t->text == "_") {
        push_token(out, bump(p));
        return true;
      }
      if (is_keyword(t->text)) {
        if (!is_expr_keyword(t->text)) return expected(p, "expression");
        return parse_keyword_expr(p, out, *t, no_struct);
      }
      return parse_path_expr(p, out, no_struct);
    case TokenKind::Punct:
      break;
  }
  if (peek_lifetime(p)) return parse_labeled(p, out);
  if (is_punct(*t, '|')) return parse_closure(p, out, no_struct);
  if (is_punct(*t, '<') || peek_op(p, "::"))
    return parse_path_expr(p, out, no_struct);
  if (peek_op(p, "..")) {
    // `..`, `..end`, `..=end`: a range without a start.
    const bool inclusive = peek_op(p, "..=");
    for (int i = inclusive ? 3 : 2; i > 0; --i) push_token(out, bump(p));
    if (inclusive) return parse_expr_prec(p, out, kRange + 1, no_struct);
    if (!starts_expr(p, no_struct)) return true;
    return parse_expr_prec(p, out, kRange + 1, no_struct);
  }
  if (is_punct(*t, '#')) {
    std::vector<Attribute> attrs;
    if (!parse_attributes(p, attrs)) return false;
    push_attributes(out, attrs);
    return parse_unary(p, out, no_struct);
  }
  return expected(p, "expression");
}

// `.field`, `.0`, `.method::<T>(…)`, `.await`, calls, indexing and `?`.
bool parse_postfix(Parser& p, Tokens& out) {
  while (true) {
    const Token* t = peek(p);
    if (t == nullptr) return true;
    if (is_punct(*t, '?')) {
      push_token(out, bump(p));
    } else if (is_punct(*t, '.') && !peek_op(p, "..")) {
      push_token(out, bump(p));
      const Token* member = peek(p);
      // `x.0. 0` is `x.0.0`: a float `0.` names a field and its dot.
      while (member != nullptr && member->kind == TokenKind::Literal &&
             !member->text.empty() && member->text.back() == '.') {
        push_token(out, bump(p));
        member = peek(p);
      }
      if (member == nullptr || (member->kind != TokenKind::Ident &&
                                member->kind != TokenKind::Literal))
        return expected(p, "field or method name");
      if (member->kind == TokenKind::Literal) {
        push_token(out, bump(p));
        continue;
      }
      Path method;
      PathSegment segment;
      segment.ident = bump(p);
      const Token* after = peek_at(p, 2);
      if (peek_op(p, "::") && after != nullptr && is_punct(*after, '<')) {
        take_op(p, "::", segment.arguments.turbofish);
        if (!parse_angle_args(p, segment.arguments)) return false;
      }
      method.segments.push_back(std::move(segment));
      push_path(out, std::move(method));
    } else if (is_open(*t, Delimiter::Parenthesis) ||
               is_open(*t, Delimiter::Bracket)) {
      push_tree(out, p);
    } else {
      return true;
    }
  }
}

// Prefix operators, then an operand with its postfix operators.
bool parse_unary(Parser& p, Tokens& out, bool no_struct) {
  Nesting nesting(p);
  if (too_deep(p)) return false;
  const Token* t = peek(p);
  if (t != nullptr &&
      (is_punct(*t, '-') || is_punct(*t, '!') || is_punct(*t, '*'))) {
    push_token(out, bump(p));
    return parse_unary(p, out, no_struct);
  }
  if (t != nullptr && is_punct(*t, '&')) {
    // `&raw const x`, `&mut x`; `&&x` is two borrows.
    push_token(out, bump(p));
    const Token* second = peek_at(p, 1);
    if (peek_ident(p, "raw") && second != nullptr &&
        (is_ident(*second, "const") || is_ident(*second, "mut"))) {
      push_token(out, bump(p));
      push_token(out, bump(p));
    } else {
      Token mut;
      if (eat_ident(p, "mut", &mut)) push_token(out, mut);
    }
    return parse_unary(p, out, no_struct);
  }
  return parse_primary(p, out, no_struct) && parse_postfix(p, out);
}

// Operands joined by binary operators that bind at least as strongly as
// `min_precedence`: precedence climbing, so a long chain of one operator
// is a loop, not a recursion.
bool parse_expr_prec(Parser& p, Tokens& out, int min_precedence,
                     bool no_struct) {
  Nesting nesting(p);
  if (too_deep(p)) return false;
  if (!parse_unary(p, out, no_struct)) return false;
  while (true) {
    const BinaryOp* op = peek_binary_op(p);
    if (op == nullptr || op->precedence < min_precedence) return true;
    if (op->precedence == kCast) {
      push_token(out, bump(p));
      if (!parse_type(p, out, false)) return false;
      continue;
    }
    for (std::size_t i = 0; i < op->text.size(); ++i) push_token(out, bump(p));
    if (op->precedence == kRange) {
      // The end of a range is optional, unless it is inclusive.
      if (op->text == ".." && !starts_expr(p, no_struct)) continue;
      if (!parse_expr_prec(p, out, kRange + 1, no_struct)) return false;
      continue;
    }
    int next = op->precedence == kAssign ? kAssign : op->precedence + 1;
    if (!parse_expr_prec(p, out, next, no_struct)) return false;
  }
}

}  // namespace

bool parse_expr(Parser& p, Tokens& out) {
  return parse_expr_prec(p, out, kLowest, false);
}

bool parse_const_arg(Parser& p, Tokens& out) {
  if (at_whole_group(p)) {
    push_tree(out, p);
    return true;
  }
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "constant");
  if (is_open(*t, Delimiter::Brace) || t->kind == TokenKind::Literal ||
      is_ident(*t, "true") || is_ident(*t, "false")) {
    push_tree(out, p);
    return true;
  }
  if (is_punct(*t, '-')) return parse_negated_literal(p, out);
  Path path;
  if (!parse_path(p, path, PathStyle::Expr)) return false;
  push_path(out, std::move(path));
  return true;
}

}  // namespace tolvar
