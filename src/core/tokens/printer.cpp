/*
 * Turns token ranges into text through one loop, print, which decides where blanks go and leaves
 * the spelling of each token to append_token_text. The public functions differ only in the range
 * they pass and whether spans are shown. String values are escaped by quote_string on the way out.
 */
#include "tokens/printer.h"

#include <cstdio>

namespace tolvar {
namespace {

// An undelimited group's ends print as « and ».
const char* delimiter_text(Delimiter d, bool open) {
  switch (d) {
    case Delimiter::Parenthesis:
      return open ? "(" : ")";
    case Delimiter::Brace:
      return open ? "{" : "}";
    case Delimiter::Bracket:
      return open ? "[" : "]";
    case Delimiter::None:
      break;
  }
  // The UTF-8 bytes of the two marks, written as escapes so they do not depend on the source
  // encoding.
  return open ? "\xC2\xAB" : "\xC2\xBB";
}

std::string print(const Token* begin, const Token* end, bool spans) {
  std::string out;
  // Starts true so that the text has no leading blank.
  bool glue = true;  // no blank before the next token
  for (const Token* t = begin; t != end; ++t) {
    if (!glue) out += ' ';
    append_token_text(out, *t, spans);
    // For `::` the first colon is joint and the second alone, so `:: Foo` gets its blank only
    // after the pair.
    glue = t->kind == TokenKind::Punct && t->spacing == Spacing::Joint;
  }
  return out;
}

}  // namespace

void append_token_text(std::string& out, const Token& t, bool with_span) {
  switch (t.kind) {
    case TokenKind::Open:
    case TokenKind::Close:
      out += delimiter_text(t.delimiter, t.kind == TokenKind::Open);
      break;
    case TokenKind::Literal:
      // Only this form holds an unescaped value; other literals already carry their spelling and
      // are printed unchanged.
      if (t.literal_form == LiteralForm::StringValue) {
        out += quote_string(t.text);
      } else {
        out += t.text;
      }
      break;
    case TokenKind::Ident:
    case TokenKind::Punct:
      out += t.text;
      break;
  }
  // A Close never shows its span, so a group is marked only at its opening delimiter.
  if (with_span && t.span != kCallSite && t.kind != TokenKind::Close) {
    out += '@';
    out += std::to_string(t.span);
  }
}

std::string to_text(const Token* begin, const Token* end) {
  return print(begin, end, false);
}

std::string to_text(const TokenStream& tokens) {
  return print(tokens.data(), tokens.data() + tokens.size(), false);
}

std::string to_text_with_spans(const TokenStream& tokens) {
  return print(tokens.data(), tokens.data() + tokens.size(), true);
}

std::string quote_string(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace tolvar
