/*
 * Generates the fold impl: a match on self that rebuilds each variant through its constructor,
 * with folded values in place of the fields. The kind of interner found decides the target
 * interner, the Result type, and the generic parameters and where clauses added to the view. These
 * must agree, because the trait path and the method are quoted from target and result. The view
 * goes to wrap last, with callbacks that write the match arms.
 */
#include "derive/derives.h"
#include "derive/interner.h"
#include "derive/match_arms.h"
#include "derive/wrapper.h"
#include "syntax/fixed_syntax.h"
#include "tokens/quote.h"

namespace tolvar {
namespace {

constexpr auto kNewResult = make_template("_U");
constexpr auto kNewTarget = make_template("_TI");
// Pinning Result to _U is what makes kOverResult correct: a field of type $PARAM folds to a _U.
constexpr auto kParamFolds = make_template(
    "$PARAM : :: tolvar_ir :: fold :: Fold < $INTERNER , _TI , Result = _U >");
constexpr auto kResultHasTarget = make_template(
    "_U : :: tolvar_ir :: interner :: HasInterner < Interner = _TI >");
constexpr auto kTargetInterner = make_template(
    "_TI : :: tolvar_ir :: interner :: TargetInterner < $INTERNER >");
constexpr auto kOverResult = make_template("$NAME < _U >");
constexpr auto kOverTarget = make_template("$NAME < _TI >");
constexpr auto kFoldTraitPath =
    make_template(":: tolvar_ir :: fold :: Fold < $INTERNER , $TARGET >");
constexpr auto kFoldField = make_template(
    ":: tolvar_ir :: fold :: Fold :: fold_with ( $BINDING , folder , "
    "outer_binder ) ?");
// The ? in kFoldField leaves fold_with at the first field that fails, so Ok only wraps a value
// whose fields all folded.
constexpr auto kFoldItems = make_template(
    "type Result = $RESULT ; fn fold_with < 'i > ( & self , folder : & mut "
    "dyn :: tolvar_ir :: fold :: Folder < 'i , $INTERNER , $TARGET > , "
    "outer_binder : :: tolvar_ir :: DebruijnIndex , ) -> :: tolvar_ir :: "
    "Fallible < Self :: Result > where $INTERNER : 'i , $TARGET : 'i , "
    "{ Ok ( match * self { $ARMS } ) }");

void fold_variant(TokenStream& out, const VariantView& variant) {
  write_constructor(
      out, variant, [&variant](TokenStream& o, const Field&, std::size_t i) {
        // i indexes variant.bindings too, so bindings must stay in field order.
        quote_into(o, kFoldField, {arg("BINDING", variant.bindings[i].ident)});
      });
}

}  // namespace

TokenStream derive_fold(StructureView view) {
  const DeriveInput& input = *view.input;
  FoundInterner interner = find_interner(view);
  const Token& name = input.ident;
  TokenStream target, result;
  if (interner.kind == DeriveKind::ByAttribute) {
    // Folding keeps the interner here: a type Foo gets the target it started with, and its Result
    // is plain Foo.
    target = interner.tokens;
    result = TokenStream{name};
  } else if (interner.kind == DeriveKind::ByHasInternerBound) {
    // Foo < T > folds to Foo < _U >, with _TI as the interner of _U. The name is dereferenced
    // unchecked, so this kind must imply a generic parameter.
    Token param = *get_generic_param_name(input);
    add_generic_param(view, fixed_generic_param(quote(kNewResult)));
    add_generic_param(view, fixed_generic_param(quote(kNewTarget)));
    add_where_predicate(
        view, fixed_where_predicate(quote(
                  kParamFolds,
                  {arg("PARAM", param), arg("INTERNER", interner.tokens)})));
    add_where_predicate(view, fixed_where_predicate(quote(kResultHasTarget)));
    add_where_predicate(
        view, fixed_where_predicate(
                  quote(kTargetInterner, {arg("INTERNER", interner.tokens)})));
    target = quote(kNewTarget);
    result = quote(kOverResult, {arg("NAME", name)});
  } else {
    // The interner is the parameter itself, so one new parameter is enough: Foo < I > folds to Foo
    // < _TI >.
    add_generic_param(view, fixed_generic_param(quote(kNewTarget)));
    add_where_predicate(
        view, fixed_where_predicate(
                  quote(kTargetInterner, {arg("INTERNER", interner.tokens)})));
    target = quote(kNewTarget);
    result = quote(kOverTarget, {arg("NAME", name)});
  }
  set_bound_mode(view, BoundMode::NoBounds);
  TokenStream bound = quote(kFoldTraitPath, {arg("INTERNER", interner.tokens),
                                             arg("TARGET", target)});
  auto arms = [&view](TokenStream& out) {
    each_variant_arm(out, view, fold_variant);
  };
  // Each variant's constructor, `f :` and `,` around each field's fold.
  std::size_t size = kFoldItems.size + result.size() +
                     2 * (interner.tokens.size() + target.size()) +
                     arms_size(view, 6, kFoldField.size + 3);
  // The size passed on counts INTERNER and TARGET twice each, as often as kFoldItems uses them;
  // keep the two in step.
  return wrap(
      view, bound,
      [&](TokenStream& out) {
        quote_into(out, kFoldItems,
                   {arg("RESULT", result), arg("INTERNER", interner.tokens),
                    arg("TARGET", target), arg("ARMS", arms)});
      },
      size, /*code_after_match=*/true);
}

}  // namespace tolvar
