// The parser's view of a token range. Undelimited groups (what a macro_rules!
// substitution leaves) are looked through unless a rule asks for one whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/limits.h"
#include "syntax/parse_error.h"
#include "tokens/callback.h"
#include "tokens/token.h"

namespace tolvar {

struct ParseState {
  const Token* tokens = nullptr;
  std::size_t size = 0;
  ParseLimits limits;
  int depth = 0;
  bool failed = false;
  // A fatal error (a limit) ends the parse: no rule retries.
  bool fatal = false;
  ParseError error;
  // Undelimited groups whose content did not parse as one whole syntax
  // node; they are read through from then on, so no group is tried twice.
  std::vector<std::uint8_t> read_through;
  // The end of the range `error` is at the end of, if it is (else 0), and
  // the furthest range end a rule has run into since the innermost trial
  // of a group began.
  std::size_t error_end = 0;
  std::size_t end_seen = 0;
};

struct Parser {
  ParseState* state;
  std::size_t pos;
  std::size_t end;
  SpanId end_span;  // where an error at the end of the range points
};

Parser top_parser(ParseState& state, const TokenStream& tokens);
// The content of the delimited group whose Open token is at `open`.
Parser group_parser(const Parser& p, std::size_t open);

// The next token that is not an undelimited group's Open or Close, or null
// at the end of the range. Looking never moves the position, so a rule that
// peeks ahead can still take an undelimited group whole afterwards.
const Token* peek(const Parser& p);
// Moves past the markers before the next token and returns its index.
std::size_t settle(Parser& p);
const Token* peek_at(const Parser& p, std::size_t k);
// Moves past the next token, a delimited group as a whole.
Token bump(Parser& p);
bool at_end(const Parser& p);

// Moves past closing markers, which belong to groups already entered;
// false when the range ends there.
bool step_out_of_groups(Parser& p);

// Whether the next token tree is an undelimited group that may still be
// taken whole; if so its Open token is at `p.pos`.
bool at_whole_group(Parser& p);
void read_through(Parser& p, std::size_t open);

// Whether `i` is the end of the range; a rule that finds the end there
// notes that it ran into it.
bool reached_end(const Parser& p, std::size_t i);

enum class TrialOutcome : std::uint8_t {
  Whole,        // the group holds one whole node: the rule's; `p` is past it
  AsTried,      // reading through reads what the trial read: the rule's
                // node stands, `p` is where the trial stopped
  Failed,       // the trial's error stands, or the parse hit a fatal one
  ReadThrough,  // read on from `p` as if the group were not there
};

// Tries `rule` on the content of the undelimited group at `p.pos` (where
// at_whole_group found one) to take the group as one whole node. Unless it
// is Whole, the group is read through from then on.
//
// Invariant: when the trial fails, reading through the group with the
// trial's rule reads exactly the tokens the trial read and ends the same
// way, as long as the trial took no group at its start whole and ran into
// the group's end only where the outer range holds nothing more than
// closing markers there. Then the outcome is AsTried (or Failed, with the
// trial's error) instead of a second reading. `same_rule` says that the
// caller reads through by the trial's rule; without it a failed trial is
// always ReadThrough.
//
// Example: in `Pair < « T , U , V » >` the group tried as one type reads
// `T` and fails at the first `,`. Read through instead, the type rule would
// read the same `T` and stop at the same `,`; so the outcome is AsTried,
// with `p` at that `,`, where the generic arguments go on. In
// `Pair < « T , U » , V >` the trial, looking two tokens past the `,` for a
// `::`, runs into the group's end, and the outer range holds `, V >` after
// it: there the outcome is ReadThrough. Without AsTried, groups nested at
// one place would each read their content again, as deep as the nesting
// limit.
TrialOutcome try_whole_group(Parser& p, const Callback<bool(Parser&)>& rule,
                             bool same_rule);

bool peek_punct(Parser& p, char c);
// `::`, `->`, `=>`, `..`: marks joined in this order.
bool peek_op(Parser& p, std::string_view op);
bool peek_ident(Parser& p, std::string_view text);
bool peek_lifetime(Parser& p);
bool eat_punct(Parser& p, char c, Token* out = nullptr);
bool eat_ident(Parser& p, std::string_view text, Token* out = nullptr);
// Appends the tokens of `op` to `out` and moves past them.
void take_op(Parser& p, std::string_view op, std::vector<Token>& out);

bool fail(Parser& p, std::string message);
bool fail_at(Parser& p, std::string message, SpanId start, SpanId end);
// "expected X", or "unexpected end of input, expected X" at the end.
bool expected(Parser& p, std::string_view what);
// "unexpected token" when anything is left in the range.
bool expect_end(Parser& p);

// Guards a level of nesting; `too_deep` reports a limit once passed: the
// nesting limit, or the stack floor.
struct Nesting {
  explicit Nesting(Parser& p) : state(p.state) { ++state->depth; }
  ~Nesting() { --state->depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  ParseState* state;
};
bool too_deep(Parser& p);
std::string nesting_message(int max_depth);

bool is_keyword(std::string_view text);

}  // namespace tolvar
