/*
 * Wraps a generated body in a complete Rust item: a hidden constant whose block holds the `impl`.
 * wrap() checks the trait path, prints the header's parts from the definition and from what was
 * added to the view, and fills one template with them. Additions to the view therefore have to be
 * made before wrap() is called.
 */
#include "derive/wrapper.h"

#include "syntax/parser.h"
#include "syntax/print_syntax.h"
#include "tokens/naming.h"
#include "tokens/printer.h"
#include "tokens/quote.h"
#include "tokens/stop.h"
#include "tokens/token_stream.h"

namespace tolvar {
namespace {

constexpr auto kAllowUnreachable =
    make_template("# [ allow ( unreachable_code ) ]");
// Placeholders such as $UNREACHABLE, the generics and the where clause may stand for no tokens at
// all, and the item still has to be valid Rust then.
constexpr auto kItem = make_template(
    "# [ allow ( non_upper_case_globals ) ] # [ doc ( hidden ) ] "
    "# [ allow ( unknown_lints , non_local_definitions ) ] $UNREACHABLE "
    "const $CONST_NAME : ( ) = { "
    "impl $IMPL_GENERICS $TRAIT_BOUND for $NAME $TYPE_GENERICS "
    "$WHERE_CLAUSE { $IMPL_BODY } } ;");

// Rust does not allow defaults in an `impl` header, so `T : A = B` comes out as `T : A`.
void print_impl_param(TokenStream& out, const GenericParam& param) {
  print_attributes(out, param.attrs);
  out.insert(out.end(), param.const_kw.begin(), param.const_kw.end());
  out.insert(out.end(), param.name.begin(), param.name.end());
  if (param.kind == GenericParam::Kind::Const) {
    // The colon must be set whenever there is a type or a bound to print, for added parameters
    // too.
    out.push_back(*param.colon);
    print_tokens(out, param.const_type);
  } else if (!param.bounds.empty()) {
    // Defaults are left out, and so is a `:` with no bound after it.
    out.push_back(*param.colon);
    print_bounds(out, param.bounds);
  }
}

// The list-append rule, for a list of `own` elements followed by `added`
// ones: an own element keeps its written comma; the last own element gets a
// new one when something follows; each added element but the last gets one.
std::optional<Token> comma_after(std::size_t i, std::size_t own,
                                 std::size_t total,
                                 const std::optional<Token>& written) {
  // With one own element lacking a comma and one added, i = 0 gets a new comma and i = 1 gets
  // none. A comma written after the last own element stays even when nothing follows.
  if (i < own && written) return written;
  if (i + 1 < total) return make_punct(',');
  return std::nullopt;
}

TokenStream impl_generics(const StructureView& view) {
  const Generics& g = view.input->generics;
  std::size_t own = g.params.size();
  std::size_t total = own + view.added_params.size();
  TokenStream out;
  if (total == 0) return out;
  // A definition without generics has no `<` to reuse, yet needs one as soon as a parameter was
  // added. Own parameters come first: `<T: HasInterner>` with an added `_I` prints `< T :
  // HasInterner , _I >`.
  out.push_back(g.lt ? *g.lt : make_punct('<'));
  for (std::size_t i = 0; i < total; ++i) {
    const GenericParam& param =
        i < own ? g.params[i] : view.added_params[i - own];
    print_impl_param(out, param);
    if (std::optional<Token> comma = comma_after(i, own, total, param.comma))
      out.push_back(*comma);
  }
  out.push_back(g.gt ? *g.gt : make_punct('>'));
  return out;
}

// Names only: `<'a, T: Clone, const N: usize>` gives `< 'a , T , N >`. Added parameters belong to
// the `impl` and not to the type, so they are left out here.
TokenStream type_generics(const Generics& g) {
  TokenStream out;
  if (g.params.empty()) return out;
  out.push_back(*g.lt);
  for (const GenericParam& param : g.params) {
    out.insert(out.end(), param.name.begin(), param.name.end());
    if (param.comma) out.push_back(*param.comma);
  }
  out.push_back(*g.gt);
  return out;
}

TokenStream where_clause(const StructureView& view) {
  const std::optional<WhereClause>& own_clause =
      view.input->generics.where_clause;
  std::size_t own = own_clause ? own_clause->predicates.size() : 0;
  std::size_t total = own + view.added_predicates.size();
  TokenStream out;
  // Without predicates nothing is printed, even if the definition has a bare `where`.
  if (total == 0) return out;
  if (own_clause) {
    out.push_back(own_clause->where_kw);
  } else {
    append_ident(out, "where");
  }
  for (std::size_t i = 0; i < total; ++i) {
    const WherePredicate& pred =
        i < own ? own_clause->predicates[i] : view.added_predicates[i - own];
    print_where_predicate(out, pred);
    if (std::optional<Token> comma = comma_after(i, own, total, pred.comma))
      out.push_back(*comma);
  }
  return out;
}

}  // namespace

TokenStream wrap(const StructureView& view, const TokenStream& trait_path,
                 const Writer& body, std::size_t body_size,
                 bool code_after_match) {
  // No generator asks for automatic bounds, so the mode adds nothing here.
  TraitBound bound;
  // The path is parsed and printed again, so the constant's name and the `impl` header are both
  // made from the same parsed bound.
  if (std::optional<ParseError> error = parse_trait_bound(trait_path, bound))
    stop("`path` argument must be a valid rust trait bound: " +
         debug_form(*error));
  TokenStream printed_bound;
  print_trait_bound(printed_bound, bound);

  const Token& name = view.input->ident;
  // The text is stored in the view's arena because the token is still used in the returned stream
  // after this function ends.
  Token const_name = make_ident(
      store(*view.arena, constant_name(to_text(printed_bound), name.text)));

  TokenStream impl_gens = impl_generics(view);
  TokenStream type_gens = type_generics(view.input->generics);
  TokenStream where = where_clause(view);
  TokenStream unreachable;
  // A match on an enum without variants never yields a value, so the compiler would warn about
  // code after it. Structs always have one view and do not get the attribute.
  if (code_after_match && view.variants.empty())
    quote_into(unreachable, kAllowUnreachable);
  // Room for what the item holds, with a few tokens to spare for what the
  // body's estimate leaves out.
  TokenStream out;
  // This is only a size hint: too low a figure costs a reallocation and does not change the
  // tokens.
  out.reserve(kItem.size + unreachable.size() + impl_gens.size() +
              2 * printed_bound.size() + type_gens.size() + where.size() +
              body_size + 32);
  quote_into(
      out, kItem,
      {arg("UNREACHABLE", unreachable), arg("CONST_NAME", const_name),
       arg("IMPL_GENERICS", impl_gens), arg("TRAIT_BOUND", printed_bound),
       arg("NAME", name), arg("TYPE_GENERICS", type_gens),
       arg("WHERE_CLAUSE", where), arg("IMPL_BODY", body)});
  return out;
}

}  // namespace tolvar
