/*
 * Scans a template once from left to right and appends the tokens it spells. Words become
 * identifiers, marks become punctuation, brackets open and close groups, and a placeholder splices
 * in the caller's tokens unchanged. The positions of open groups sit on a small stack, which is
 * how a close finds its opener. A broken template ends in a stop, by which time quote_into may
 * already have appended tokens to out.
 */
#include "quote.h"

#include <string>

#include "stop.h"
#include "token_stream.h"

namespace tolvar {
namespace {

// The double quote is absent, so a string literal in a template stops the call.
constexpr std::string_view kMarks = "=<>!~+-*/%^&|@.,;:#?'";

bool is_mark(char c) { return kMarks.find(c) != std::string_view::npos; }
bool is_word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_';
}

// Never returning is what lets find_arg end without a result.
[[noreturn]] void bad_template(std::string_view tmpl, const char* why) {
  stop(std::string("internal error in tolvar-derive: template ") + why + ": " +
       std::string(tmpl));
}

const QuoteArg& find_arg(std::string_view tmpl, std::string_view name,
                         std::initializer_list<QuoteArg> args) {
  for (const QuoteArg& a : args)
    if (a.name == name) return a;
  bad_template(tmpl, "names an unknown placeholder");
}

Delimiter delimiter_of(char c) {
  switch (c) {
    case '(':
    case ')':
      return Delimiter::Parenthesis;
    case '[':
    case ']':
      return Delimiter::Bracket;
    default:
      return Delimiter::Brace;
  }
}

}  // namespace

void quote_into(TokenStream& out, std::string_view tmpl,
                std::initializer_list<QuoteArg> args) {
  // Indices rather than pointers, because appending to out may move its tokens. A 33rd nested
  // group stops the call.
  std::size_t opens[32];
  std::size_t depth = 0;
  std::size_t i = 0;
  while (i < tmpl.size()) {
    char c = tmpl[i];
    if (c == ' ' || c == '\n') {
      ++i;
    } else if (c == '$') {
      // The name runs to the first non-word character, so `$TY>` looks up TY and leaves the mark
      // for the next round.
      std::size_t j = i + 1;
      while (j < tmpl.size() && is_word(tmpl[j])) ++j;
      const QuoteArg& a = find_arg(tmpl, tmpl.substr(i + 1, j - i - 1), args);
      append_tokens(out, a.begin, a.end);
      i = j;
    } else if (is_word(c)) {
      std::size_t j = i;
      while (j < tmpl.size() && is_word(tmpl[j])) ++j;
      append_ident(out, tmpl.substr(i, j - i));
      i = j;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == sizeof opens / sizeof opens[0])
        bad_template(tmpl, "nests too deep");
      opens[depth++] = open_group(out, delimiter_of(c));
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      // The depth test comes first, as there is no opener to look at when it is zero.
      if (depth == 0 || out[opens[depth - 1]].delimiter != delimiter_of(c))
        bad_template(tmpl, "is unbalanced");
      close_group(out, opens[--depth]);
      ++i;
    } else if (is_mark(c)) {
      // A lifetime's quote is joined to its name, like any mark to the next.
      bool joint = i + 1 < tmpl.size() && (is_mark(tmpl[i + 1]) ||
                                           (c == '\'' && is_word(tmpl[i + 1])));
      out.push_back(make_punct(c, joint ? Spacing::Joint : Spacing::Alone));
      ++i;
    } else {
      bad_template(tmpl, "holds a character it cannot write");
    }
  }
  if (depth != 0) bad_template(tmpl, "is unbalanced");
}

TokenStream quote(std::string_view tmpl, std::initializer_list<QuoteArg> args) {
  TokenStream out;
  quote_into(out, tmpl, args);
  return out;
}

}  // namespace tolvar
