/*
 * Generates the two visiting impls from one shared routine, which differs between them only in the
 * trait and method names. The emitted method starts with a fresh result, matches on self, and runs
 * one visit statement group per binding, folding each answer into that result. The interner found
 * for the definition fills the trait path and the method signature, and may first add a where
 * clause to the view.
 */
#include "derive/derives.h"
#include "derive/interner.h"
#include "derive/match_arms.h"
#include "derive/wrapper.h"
#include "syntax/fixed_syntax.h"
#include "tokens/quote.h"

namespace tolvar {
namespace {

// The early return sits after each field, so once the combined result asks to stop, later fields
// are not visited. Fields go through Visit even in the SuperVisit impl.
constexpr auto kVisitBinding = make_template(
    "result = result . combine ( :: tolvar_ir :: visit :: Visit :: "
    "visit_with ( $BINDING , visitor , outer_binder ) ) ; "
    "if result . return_early ( ) { return result ; }");
constexpr auto kParamVisits =
    make_template("$PARAM : :: tolvar_ir :: visit :: Visit < $INTERNER >");
constexpr auto kVisitTraitPath =
    make_template(":: tolvar_ir :: visit :: $TRAIT_NAME < $INTERNER >");
constexpr auto kVisitMethod = make_template(
    "fn $METHOD_NAME < 'i , R : :: tolvar_ir :: visit :: VisitResult > "
    "( & self , visitor : & mut dyn :: tolvar_ir :: visit :: Visitor < 'i , "
    "$INTERNER , Result = R > , outer_binder : :: tolvar_ir :: DebruijnIndex "
    ", ) -> R where $INTERNER : 'i { let mut result = R :: new ( ) ; "
    "match * self { $ARMS } return result ; }");

void visit_binding(TokenStream& out, const Binding& binding) {
  quote_into(out, kVisitBinding, {arg("BINDING", binding.ident)});
}

TokenStream derive_any_visit(StructureView view, Token trait_name,
                             Token method_name) {
  const DeriveInput& input = *view.input;
  FoundInterner interner = find_interner(view);
  // For Foo < T > of this kind the clause added is T : Visit over the interner found; other kinds
  // add none.
  if (interner.kind == DeriveKind::ByHasInternerBound) {
    // The fields of a parameter bounded by HasInterner are visited through
    // the parameter's own Visit, whatever this derive is.
    Token param = *get_generic_param_name(input);
    add_where_predicate(
        view, fixed_where_predicate(quote(
                  kParamVisits,
                  {arg("PARAM", param), arg("INTERNER", interner.tokens)})));
  }
  set_bound_mode(view, BoundMode::NoBounds);
  TokenStream trait_path =
      quote(kVisitTraitPath,
            {arg("TRAIT_NAME", trait_name), arg("INTERNER", interner.tokens)});
  // The arms are written straight into the output when $ARMS is reached; view is held by reference
  // and must outlive the wrap call.
  auto arms = [&view](TokenStream& out) {
    each_binding_arm(out, view, visit_binding);
  };
  // kVisitMethod uses $INTERNER twice, hence the factor 2. The arms add only the visit statements,
  // hence the 0.
  std::size_t size = kVisitMethod.size + 2 * interner.tokens.size() +
                     arms_size(view, 0, kVisitBinding.size);
  return wrap(
      view, trait_path,
      [&](TokenStream& out) {
        quote_into(out, kVisitMethod,
                   {arg("METHOD_NAME", method_name),
                    arg("INTERNER", interner.tokens), arg("ARMS", arms)});
      },
      size, /*code_after_match=*/true);
}

}  // namespace

TokenStream derive_visit(StructureView view) {
  return derive_any_visit(std::move(view), fixed_ident("Visit"),
                          fixed_ident("visit_with"));
}

TokenStream derive_super_visit(StructureView view) {
  return derive_any_visit(std::move(view), fixed_ident("SuperVisit"),
                          fixed_ident("super_visit_with"));
}

}  // namespace tolvar
