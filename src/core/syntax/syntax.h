// The syntax tree of a derive input. Every node keeps the tokens it was parsed
// from, with their spans, so it can be printed back; only what a generator
// reads or what printing rearranges has structure of its own.
#pragma once

#include <optional>
#include <vector>

#include "tokens/token.h"

namespace tolvar {

// The types that declare their copies, moves and destructor define them in
// syntax.cpp. The tree nests deeply and recursively; defined once there, they
// keep every other unit from instantiating and inlining the whole tree. The
// assignments nothing uses are deleted rather than generated.

struct Path;

// A type, an expression or a lifetime: its tokens as written, except that
// every path among them is a node of its own, printed by the argument-list
// rule. Groups that a macro substituted stay as Open and Close pieces.
struct Piece {
  Token token;             // used when `path` is empty
  std::vector<Path> path;  // zero or one element
};
struct Tokens {
  Tokens();
  Tokens(const Tokens&);
  Tokens(Tokens&&) noexcept;
  Tokens& operator=(const Tokens&) = delete;
  Tokens& operator=(Tokens&&) = delete;
  ~Tokens();
  std::vector<Piece> pieces;
};
using Type = Tokens;

struct Bound;

struct GenericArgument {
  enum class Kind : std::uint8_t { Lifetime, Type, Const, Binding, Constraint };
  Kind kind = Kind::Type;
  // Lifetime, Type and Const: the argument itself. Binding and Constraint:
  // the identifier with its own arguments, `=` or `:`, then the type or the
  // bounds, all in `value`.
  Tokens value;
  std::vector<Bound> bounds;  // Constraint only, after `value`
  std::optional<Token> comma;
};

struct PathArguments {
  enum class Kind : std::uint8_t { None, Angle, Paren };
  Kind kind = Kind::None;
  // Angle: an optional `::` (two tokens), `<`, the arguments and `>`.
  std::vector<Token> turbofish;
  Token open, close;
  std::vector<GenericArgument> args;
  // Paren (`Fn(A, B) -> C`): the group with its types, printed as written
  // apart from the paths inside it.
  Tokens paren;
};

struct PathSegment {
  Token ident;
  PathArguments arguments;
};

struct Path {
  Path();
  Path(const Path&);
  Path(Path&&) noexcept;
  Path& operator=(const Path&) = delete;
  Path& operator=(Path&&) noexcept;
  ~Path();
  // Undelimited groups around a path that a macro substituted, outermost
  // first, each as its Open and Close token.
  std::vector<Token> group_opens, group_closes;
  std::vector<Token> leading_colons;  // empty or the two tokens of `::`
  std::vector<PathSegment> segments;
  std::vector<Token> separators;  // the `::` pairs between segments, flat
};

struct TraitBound {
  std::optional<Token> paren_open, paren_close;  // `( Bound )`
  std::vector<Token> modifier;                   // `?`, `~ const`, ...
  std::vector<Token> for_lifetimes;              // `for < 'a , … >`, whole
  Path path;
};

struct Bound {
  Bound();
  Bound(const Bound&);
  Bound(Bound&&) noexcept;
  Bound& operator=(const Bound&) = delete;
  Bound& operator=(Bound&&) = delete;
  ~Bound();
  enum class Kind : std::uint8_t { Lifetime, Trait, Other };
  Kind kind = Kind::Trait;
  Tokens lifetime;   // Lifetime: `'a`; Other (`use < … >`): as written
  TraitBound trait;  // Trait
  std::optional<Token> plus;  // the `+` written after it
};

struct Attribute {
  std::vector<Token> tokens;  // `#` and the bracket group, whole
  Path path;
  // What follows the path inside the brackets, as written.
  std::vector<Token> rest;
};

struct GenericParam {
  GenericParam();
  GenericParam(const GenericParam&);
  GenericParam(GenericParam&&) noexcept;
  GenericParam& operator=(const GenericParam&) = delete;
  GenericParam& operator=(GenericParam&&) = delete;
  ~GenericParam();
  enum class Kind : std::uint8_t { Lifetime, Type, Const };
  Kind kind = Kind::Type;
  std::vector<Attribute> attrs;
  std::vector<Token> const_kw;  // Const: `const`
  // Lifetime: the two tokens of `'a`. Type and Const: the identifier.
  std::vector<Token> name;
  std::optional<Token> colon;
  std::vector<Bound> bounds;  // Lifetime and Type
  Type const_type;            // Const
  std::optional<Token> eq;    // default, left out of impl generics
  Tokens default_value;
  std::optional<Token> comma;
};

struct WherePredicate {
  WherePredicate();
  WherePredicate(const WherePredicate&);
  WherePredicate(WherePredicate&&) noexcept;
  WherePredicate& operator=(const WherePredicate&) = delete;
  WherePredicate& operator=(WherePredicate&&) = delete;
  ~WherePredicate();
  std::vector<Token> for_lifetimes;  // `for < … >`, whole
  Tokens bounded;                    // a type or a lifetime
  Token colon;
  std::vector<Bound> bounds;
  std::optional<Token> comma;
};

struct WhereClause {
  Token where_kw;
  std::vector<WherePredicate> predicates;
};

struct Generics {
  std::optional<Token> lt, gt;
  std::vector<GenericParam> params;
  std::optional<WhereClause> where_clause;
};

enum class FieldsKind : std::uint8_t { Named, Unnamed, Unit };

// A field's type is checked by the parser but not kept: no generator reads
// it, and for large definitions the types are most of the tree.
struct Field {
  std::vector<Attribute> attrs;
  std::optional<Token> ident;  // named fields only
};

struct Fields {
  FieldsKind kind = FieldsKind::Unit;
  std::vector<Field> fields;
};

struct Variant {
  std::vector<Attribute> attrs;
  Token ident;
  Fields fields;
  Tokens discriminant;  // the expression after `=`, never printed
};

struct DeriveInput {
  DeriveInput();
  DeriveInput(const DeriveInput&) = delete;
  DeriveInput(DeriveInput&&) = delete;
  DeriveInput& operator=(const DeriveInput&) = delete;
  DeriveInput& operator=(DeriveInput&&) = delete;
  ~DeriveInput();
  enum class Kind : std::uint8_t { Struct, Enum, Union };
  Kind kind = Kind::Struct;
  std::vector<Attribute> attrs;
  Token ident;
  Generics generics;
  Fields fields;                  // Struct and Union
  std::vector<Variant> variants;  // Enum
  // Spans of the first token of the definition (first attribute, else the
  // visibility, else the keyword) and of its last token.
  SpanId first_span = kCallSite;
  SpanId last_span = kCallSite;
};

}  // namespace tolvar
