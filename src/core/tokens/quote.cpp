/*
 * Expands an already lexed template into a token stream in two passes: the first resolves the
 * placeholders and adds up the room needed, the second appends. Groups are opened and closed
 * through a small stack, and placeholders are filled from token ranges or by running a writer on
 * the same stream.
 */
#include "tokens/quote.h"

#include <string>

#include "tokens/stop.h"
#include "tokens/token_stream.h"

namespace tolvar {
namespace {

// The first argument of that name wins. The reference points into the caller's list, which lives
// until the quoting call ends.
const QuoteArg& find_arg(std::string_view tmpl, std::string_view name,
                         std::initializer_list<QuoteArg> args) {
  for (const QuoteArg& a : args)
    if (a.name == name) return a;
  bad_template(tmpl, "names an unknown placeholder");
}

// Room for `more` tokens, growing by at least half so that appending stays
// linear however many small quotes go into one stream.
void make_room(TokenStream& out, std::size_t more) {
  std::size_t needed = out.size() + more;
  if (needed <= out.capacity()) return;
  // With capacity 100, needing 101 reserves 150, while needing 400 reserves 400.
  std::size_t grown = out.capacity() + out.capacity() / 2;
  out.reserve(needed > grown ? needed : grown);
}

}  // namespace

// `why` must start with a verb, as it follows the word "template" in the message.
void bad_template(std::string_view text, const char* why) {
  stop(std::string("internal error in tolvar-derive: template ") + why + ": " +
       std::string(text));
}

void quote_into(TokenStream& out, const TemplateView& tmpl,
                std::initializer_list<QuoteArg> args) {
  std::size_t more = tmpl.size;
  for (std::size_t k = 0; k < tmpl.size; ++k)
    if (tmpl.tokens[k].placeholder) {
      // An unknown placeholder stops here, before `out` has been touched.
      const QuoteArg& a = find_arg(tmpl.text, tmpl.tokens[k].text, args);
      more += static_cast<std::size_t>(a.end - a.begin);  // 0 for a writer
    }
  make_room(out, more);
  // Needs no bounds check for templates from make_template, which rejects deeper nesting and
  // unbalanced groups.
  std::size_t opens[quote_lexing::kMaxDepth];
  std::size_t depth = 0;
  for (std::size_t k = 0; k < tmpl.size; ++k) {
    const TemplateToken& t = tmpl.tokens[k];
    switch (t.kind) {
      case TokenKind::Ident:
        if (t.placeholder) {
          const QuoteArg& a = find_arg(tmpl.text, t.text, args);
          if (a.write != nullptr) {
            (*a.write)(out);
          } else {
            // The range must not lie inside `out`, whose storage make_room may have replaced.
            out.insert(out.end(), a.begin, a.end);
          }
        } else {
          out.push_back(make_ident(t.text));
        }
        break;
      case TokenKind::Punct:
        out.push_back(make_punct(t.text[0], t.spacing));
        break;
      case TokenKind::Open:
        opens[depth++] = open_group(out, t.delimiter);
        break;
      case TokenKind::Close:
        // Groups close innermost first, each with the value its open_group returned.
        close_group(out, opens[--depth]);
        break;
      case TokenKind::Literal:
        break;  // templates hold none
    }
  }
}

TokenStream quote(const TemplateView& tmpl,
                  std::initializer_list<QuoteArg> args) {
  TokenStream out;
  quote_into(out, tmpl, args);
  return out;
}

}  // namespace tolvar
