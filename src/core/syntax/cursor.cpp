/*
 * Reads tokens through Parser ranges, mostly as if the markers of undelimited groups were not
 * there. The ranges share one ParseState, which holds the current error, the fatal flag and
 * end_seen, the farthest range end a look has run into. A rule may first be tried on an
 * undelimited group alone: at_whole_group finds one, try_whole_group runs the rule, and Trial
 * works out whether a failed attempt already tells what reading through the markers would give.
 */
#include "syntax/cursor.h"

namespace tolvar {
namespace {

bool is_marker(const Token& t) {
  return (t.kind == TokenKind::Open || t.kind == TokenKind::Close) &&
         t.delimiter == Delimiter::None;
}

// Index of the next significant token at or after `i`, looking through
// undelimited groups.
std::size_t skip_markers(const Parser& p, std::size_t i) {
  while (i < p.end && is_marker(p.state->tokens[i])) ++i;
  // Even a peek counts as reaching the end, because its answer then depended on where the range
  // stops.
  reached_end(p, i);
  return i;
}

SpanId span_of(const Parser& p, const Token* t) {
  return t != nullptr ? t->span : p.end_span;
}

// Spans the trial of an undelimited group: what the parse state was before
// it, to put back what the trial must not leave behind.
class Trial {
 public:
  Trial(const Parser& outer, std::size_t open);
  ~Trial();
  Trial(const Trial&) = delete;
  Trial& operator=(const Trial&) = delete;
  // After the trial with `sub` failed, not fatally: whether the invariant of
  // try_whole_group holds.
  bool reads_the_same(const Parser& sub);
  // The trial's error, as reading through would leave it.
  void keep_error(const Parser& sub);
  // The error as it was before the trial.
  void forget_error();

 private:
  ParseState& state_;
  std::size_t open_, outer_end_;
  SpanId outer_end_span_;
  ParseError saved_error_;
  std::size_t saved_error_end_;
  std::size_t saved_seen_;
};

Trial::Trial(const Parser& outer, std::size_t open)
    : state_(*outer.state),
      open_(open),
      outer_end_(outer.end),
      outer_end_span_(outer.end_span),
      saved_error_(state_.error),
      saved_error_end_(state_.error_end),
      saved_seen_(state_.end_seen) {
  // Starting from zero makes end_seen tell what this trial alone ran into.
  state_.end_seen = 0;
}

Trial::~Trial() {
  // Puts back the larger of the two: with 40 before the trial and 12 from it, 40 stays, so an
  // enclosing trial does not lose what it had reached.
  if (saved_seen_ > state_.end_seen) state_.end_seen = saved_seen_;
}

bool Trial::reads_the_same(const Parser& sub) {
  // A group at the start is read through as well.
  const std::size_t first = open_ + 1;
  if (first < sub.end && is_open(state_.tokens[first], Delimiter::None)) {
    const std::vector<std::uint8_t>& seen = state_.read_through;
    // Without a mark, the trial did not fall back to reading through the inner group, whereas
    // reading the outer one through passes over both markers. The results could differ.
    if (first >= seen.size() || seen[first] == 0) return false;
  }
  // The rule never looked at the group's end, so moving that end further out cannot change what it
  // did.
  if (state_.end_seen < sub.end) return true;
  // Run into the group's end: the longer range looks the same only if it
  // has nothing but closing markers after it.
  for (std::size_t i = sub.end; i < outer_end_; ++i) {
    const Token& t = state_.tokens[i];
    if (t.kind != TokenKind::Close || t.delimiter != Delimiter::None)
      return false;
  }
  // Reading through would have run on to the outer end, so that is recorded for any enclosing
  // trial.
  state_.end_seen = outer_end_;
  return true;
}

void Trial::keep_error(const Parser& sub) {
  // Only an error placed at the group's end moves to the outer end; one on an actual token is
  // right either way.
  if (state_.error_end != sub.end) return;
  state_.error.start = state_.error.end = outer_end_span_;
  state_.error_end = outer_end_;
}

void Trial::forget_error() {
  state_.error = saved_error_;
  state_.error_end = saved_error_end_;
}

}  // namespace

// The state keeps a pointer to the tokens, so the stream must outlive it and not be resized.
// Errors at the end of input get the call-site span.
Parser top_parser(ParseState& state, const TokenStream& tokens) {
  state.tokens = tokens.data();
  state.size = tokens.size();
  return Parser{&state, 0, tokens.size(), kCallSite};
}

Parser group_parser(const Parser& p, std::size_t open) {
  const Token& t = p.state->tokens[open];
  // `open` has to index an Open token. The range leaves out both delimiters, and errors at its end
  // point to the closing one.
  std::size_t close = open + t.skip;
  return Parser{p.state, open + 1, close, p.state->tokens[close].span};
}

const Token* peek(const Parser& p) {
  std::size_t i = skip_markers(p, p.pos);
  return i < p.end ? &p.state->tokens[i] : nullptr;
}

std::size_t settle(Parser& p) {
  p.pos = skip_markers(p, p.pos);
  return p.pos;
}

// Counts token trees, not tokens: in `a ( b ) c`, k = 2 gives c.
const Token* peek_at(const Parser& p, std::size_t k) {
  std::size_t i = skip_markers(p, p.pos);
  for (; k > 0 && i < p.end; --k)
    i = skip_markers(p, tree_end(p.state->tokens, i));
  return i < p.end ? &p.state->tokens[i] : nullptr;
}

Token bump(Parser& p) {
  std::size_t i = settle(p);
  // At the end a default token comes back. For a group the result is its Open token alone, while
  // the position moves past the matching close.
  if (i >= p.end) return Token{};
  p.pos = tree_end(p.state->tokens, i);
  return p.state->tokens[i];
}

bool at_end(const Parser& p) { return peek(p) == nullptr; }

// Steps over closing markers only, so an opening one stays in view for at_whole_group.
bool step_out_of_groups(Parser& p) {
  while (p.pos < p.end && p.state->tokens[p.pos].kind == TokenKind::Close &&
         p.state->tokens[p.pos].delimiter == Delimiter::None)
    ++p.pos;
  return !reached_end(p, p.pos);
}

bool at_whole_group(Parser& p) {
  if (!step_out_of_groups(p)) return false;
  const Token& t = p.state->tokens[p.pos];
  if (!(t.kind == TokenKind::Open && t.delimiter == Delimiter::None))
    return false;
  const std::vector<std::uint8_t>& seen = p.state->read_through;
  // The marks are allocated at the first read_through, so an index beyond the vector means
  // unmarked.
  return p.pos >= seen.size() || seen[p.pos] == 0;
}

bool reached_end(const Parser& p, std::size_t i) {
  if (i < p.end) return false;
  if (p.end > p.state->end_seen) p.state->end_seen = p.end;
  return true;
}

void read_through(Parser& p, std::size_t open) {
  std::vector<std::uint8_t>& seen = p.state->read_through;
  if (seen.size() < p.state->size) seen.resize(p.state->size, 0);
  seen[open] = 1;
}

// The position must be on an undelimited Open. Whole leaves it past the group, and AsTried where
// the rule stopped inside. ReadThrough leaves it unchanged for the caller to run the rule again
// over the markers.
TrialOutcome try_whole_group(Parser& p, const Callback<bool(Parser&)>& rule,
                             bool same_rule) {
  const std::size_t open = p.pos;
  Parser sub = group_parser(p, open);
  Trial trial(p, open);
  bool parsed = rule(sub);
  if (parsed && expect_end(sub)) {
    p.pos = tree_end(p.state->tokens, open);
    return TrialOutcome::Whole;
  }
  if (p.state->fatal) return TrialOutcome::Failed;
  // Without this mark at_whole_group would offer the same group again on the next attempt.
  read_through(p, open);
  if (same_rule && trial.reads_the_same(sub)) {
    if (!parsed) {
      trial.keep_error(sub);
      return TrialOutcome::Failed;
    }
    // The rule itself succeeded; the error came from expect_end finding tokens left over, which is
    // fine once the group is read through.
    trial.forget_error();
    p.pos = sub.pos;
    return TrialOutcome::AsTried;
  }
  trial.forget_error();
  return TrialOutcome::ReadThrough;
}

bool peek_punct(Parser& p, char c) {
  const Token* t = peek(p);
  return t != nullptr && is_punct(*t, c);
}

bool peek_op(Parser& p, std::string_view op) {
  for (std::size_t k = 0; k < op.size(); ++k) {
    const Token* t = peek_at(p, k);
    if (t == nullptr || !is_punct(*t, op[k])) return false;
    // Each mark but the last must be joint, so `: :` does not match "::". The last one's spacing
    // is not looked at, so ":" also matches at the start of `::`.
    if (k + 1 < op.size() && t->spacing != Spacing::Joint) return false;
  }
  return true;
}

bool peek_ident(Parser& p, std::string_view text) {
  const Token* t = peek(p);
  return t != nullptr && is_ident(*t, text);
}

bool peek_lifetime(Parser& p) {
  const Token* t = peek(p);
  if (t == nullptr || !is_punct(*t, '\'') || t->spacing != Spacing::Joint)
    return false;
  const Token* name = peek_at(p, 1);
  return name != nullptr && is_ident(*name);
}

bool eat_punct(Parser& p, char c, Token* out) {
  if (!peek_punct(p, c)) return false;
  Token t = bump(p);
  if (out != nullptr) *out = t;
  return true;
}

bool eat_ident(Parser& p, std::string_view text, Token* out) {
  if (!peek_ident(p, text)) return false;
  Token t = bump(p);
  if (out != nullptr) *out = t;
  return true;
}

// Checks nothing, so peek_op has to have matched first; past the end it would add default tokens.
void take_op(Parser& p, std::string_view op, std::vector<Token>& out) {
  for (std::size_t k = 0; k < op.size(); ++k) out.push_back(bump(p));
}

bool fail_at(Parser& p, std::string message, SpanId start, SpanId end) {
  ParseState& s = *p.state;
  // A fatal error is kept: later failures still set the failed flag but cannot replace the
  // message.
  if (!s.fatal) {
    s.error = ParseError{std::move(message), start, end};
    s.error_end = 0;
  }
  s.failed = true;
  return false;
}

bool fail(Parser& p, std::string message) {
  const Token* t = peek(p);
  SpanId span = span_of(p, t);
  fail_at(p, std::move(message), span, span);
  // Set after fail_at, which resets it to 0. It marks the error as lying at the range's end, which
  // keep_error relies on.
  if (!p.state->fatal && t == nullptr) p.state->error_end = p.end;
  return false;
}

bool expected(Parser& p, std::string_view what) {
  if (at_end(p))
    return fail(p, "unexpected end of input, expected " + std::string(what));
  return fail(p, "expected " + std::string(what));
}

bool expect_end(Parser& p) {
  if (at_end(p)) return true;
  return fail(p, "unexpected token");
}

bool too_deep(Parser& p) {
  ParseState& s = *p.state;
  ParseError::Limit limit = ParseError::Limit::None;
  // A depth equal to the limit still passes. The stack test assumes a stack that grows downwards.
  if (s.depth > s.limits.max_depth) {
    limit = ParseError::Limit::Nesting;
  } else if (stack_position() < s.limits.stack_floor) {
    limit = ParseError::Limit::Stack;
  } else {
    return false;
  }
  if (!s.fatal) {
    fail(p, limit == ParseError::Limit::Nesting
                ? nesting_message(s.limits.max_depth)
                : "nesting too deep for the stack");
    // The order matters: fail replaces the whole error, so the limit is filled in afterwards, and
    // fatal comes last because fail_at ignores new errors once it is set.
    s.error.limit = limit;
    s.fatal = true;
  }
  return true;
}

std::string nesting_message(int max_depth) {
  return "nesting deeper than " + std::to_string(max_depth) +
         " levels is not supported";
}

bool is_keyword(std::string_view text) {
  // Grouped by length, so a word is compared with few keywords, and none at
  // all when no keyword is that long.
  static constexpr std::string_view k2[] = {"as", "do", "fn", "if", "in"};
  static constexpr std::string_view k3[] = {"box", "dyn", "for", "let", "mod",
                                            "mut", "pub", "ref", "try", "use"};
  static constexpr std::string_view k4[] = {"Self", "else", "enum", "impl",
                                            "loop", "move", "priv", "self",
                                            "true", "type"};
  static constexpr std::string_view k5[] = {
      "async", "await", "break", "const", "crate", "false", "final",
      "macro", "match", "super", "trait", "where", "while", "yield"};
  static constexpr std::string_view k6[] = {
      "become", "extern", "return", "static", "struct", "typeof", "unsafe"};
  static constexpr std::string_view k7[] = {"unsized", "virtual"};
  static constexpr std::string_view k8[] = {"abstract", "continue", "override"};
  struct Group {
    const std::string_view* words;
    std::size_t count;
  };
  // The index is the word's length, and the counts must match the arrays above. Lengths 0 and 1
  // have no words, so text[0] is never read for an empty text. A nine-letter keyword would need a
  // new entry.
  static constexpr Group kByLength[] = {{nullptr, 0}, {nullptr, 0}, {k2, 5},
                                        {k3, 10},     {k4, 10},     {k5, 14},
                                        {k6, 7},      {k7, 2},      {k8, 3}};
  if (text.size() >= sizeof kByLength / sizeof kByLength[0]) return false;
  const Group& g = kByLength[text.size()];
  for (std::size_t i = 0; i < g.count; ++i)
    if (g.words[i][0] == text[0] && g.words[i] == text) return true;
  return false;
}

}  // namespace tolvar
