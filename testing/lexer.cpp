/*
 * Turns Rust source into a flat token stream in one pass over the bytes. lex alternates between
 * skipping blanks and comments and calling lex_token, which looks at the next bytes, lets a scan
 * function find where the token ends, then appends it and moves the position. The scan functions
 * only return an end index, so the position still marks the token's start when its text is cut
 * out. Groups are matched through a stack of open delimiters, and a failure stores a message and
 * returns false up to lex.
 */
#include "testing/lexer.h"

#include <cctype>
#include <vector>

#include "tokens/punctuation.h"
#include "tokens/token_stream.h"
#include "tokens/unicode.h"

namespace tolvar {
namespace {

// Two bytes each in UTF-8, so they are matched as strings before lex_token switches on a single
// char.
constexpr std::string_view kOpenNone = "\xC2\xAB";   // «
constexpr std::string_view kCloseNone = "\xC2\xBB";  // »

bool is_punct_char(char c) {
  return is_punctuation(static_cast<unsigned char>(c));
}

struct Lexer {
  std::string_view src;
  std::size_t pos = 0;
  TokenStream& out;
  std::string& error;
  std::vector<std::size_t> open;  // indices of the Open tokens not yet closed

  // Returns false so that a caller can return the call itself. The byte named is wherever `pos`
  // stands: for a stray `)` at 0 that is 1, since the delimiter is already passed.
  bool fail(std::string message) {
    error = std::move(message) + " at byte " + std::to_string(pos);
    return false;
  }
  // substr cuts at the end of the source, so a partial match there compares unequal; `pos` must
  // not exceed the size, or substr throws.
  bool at(std::string_view s) const { return src.substr(pos, s.size()) == s; }
  char peek(std::size_t k = 0) const {
    return pos + k < src.size() ? src[pos + k] : '\0';
  }
};

// Decodes the character at `pos` without moving; 0 at the end.
char32_t char_at(const Lexer& lx, std::size_t pos, std::size_t& len) {
  if (pos >= lx.src.size()) {
    len = 0;
    return 0;
  }
  std::size_t p = pos;
  char32_t c = 0;
  if (!decode_utf8(lx.src, p, c)) c = 0xFFFD;
  len = p - pos;
  return c;
}

bool ident_start_at(const Lexer& lx, std::size_t pos) {
  std::size_t len;
  char32_t c = char_at(lx, pos, len);
  return c == '_' || is_xid_start(c);
}

// Returns `pos` itself when no name starts there, which lets callers scan for an optional literal
// suffix without testing first.
std::size_t scan_ident_end(const Lexer& lx, std::size_t pos) {
  std::size_t len;
  char32_t c = char_at(lx, pos, len);
  if (!(c == '_' || is_xid_start(c))) return pos;
  pos += len;
  while (true) {
    c = char_at(lx, pos, len);
    if (len == 0 || !is_xid_continue(c)) return pos;
    pos += len;
  }
}

bool skip_trivia(Lexer& lx) {
  while (lx.pos < lx.src.size()) {
    char c = lx.peek();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++lx.pos;
    } else if (lx.at("//")) {
      while (lx.pos < lx.src.size() && lx.peek() != '\n') ++lx.pos;
    } else if (lx.at("/*")) {
      int depth = 0;
      do {
        if (lx.pos >= lx.src.size()) return lx.fail("unterminated comment");
        if (lx.at("/*")) {
          ++depth;
          lx.pos += 2;
        } else if (lx.at("*/")) {
          --depth;
          lx.pos += 2;
        } else {
          ++lx.pos;
        }
      } while (depth > 0);
    } else {
      break;
    }
  }
  return true;
}

// Quoted literal body from the opening quote at `pos`; returns the index past
// the closing quote, or npos.
std::size_t scan_quoted(const Lexer& lx, std::size_t pos, char quote) {
  ++pos;
  while (pos < lx.src.size()) {
    char c = lx.src[pos];
    if (c == '\\') {
      // Steps over the escaped character too, so `\"` does not close the literal. A backslash at
      // the very end puts `pos` past the size, and the loop ends in npos.
      pos += 2;
    } else if (c == quote) {
      return pos + 1;
    } else {
      ++pos;
    }
  }
  return std::string_view::npos;
}

// Raw string from the `r` at `pos`: r"..." or r#"..."#.
std::size_t scan_raw(const Lexer& lx, std::size_t pos) {
  ++pos;
  std::size_t hashes = 0;
  while (pos < lx.src.size() && lx.src[pos] == '#') ++hashes, ++pos;
  if (pos >= lx.src.size() || lx.src[pos] != '"') return std::string_view::npos;
  ++pos;
  while (pos < lx.src.size()) {
    if (lx.src[pos] == '"') {
      std::size_t k = 0;
      while (k < hashes && pos + 1 + k < lx.src.size() &&
             lx.src[pos + 1 + k] == '#')
        ++k;
      // A quote with fewer hashes is content: in `r##"a"#b"##` the second quote has one hash of
      // two and is passed over.
      if (k == hashes) return pos + 1 + hashes;
    }
    ++pos;
  }
  return std::string_view::npos;
}

std::size_t scan_number(const Lexer& lx, std::size_t pos) {
  auto ch = [&](std::size_t p) { return p < lx.src.size() ? lx.src[p] : '\0'; };
  auto digit = [](char c) { return (c >= '0' && c <= '9') || c == '_'; };
  if (ch(pos) == '0' &&
      (ch(pos + 1) == 'x' || ch(pos + 1) == 'o' || ch(pos + 1) == 'b')) {
    pos += 2;
    while (std::isxdigit(static_cast<unsigned char>(ch(pos))) || ch(pos) == '_')
      ++pos;
  } else {
    while (digit(ch(pos))) ++pos;
    // As rustc: a dot belongs to the number unless a second dot or a name
    // follows (`1..2`, `1.max(2)`); with no digits after it, `0.` is whole.
    if (ch(pos) == '.' && ch(pos + 1) != '.' && !ident_start_at(lx, pos + 1)) {
      ++pos;
      if (!(ch(pos) >= '0' && ch(pos) <= '9')) return pos;
      while (digit(ch(pos))) ++pos;
    }
    // An `e` is an exponent only with a digit after it, past an optional sign; otherwise it is
    // left to the suffix scan. `1.5e-3f64` has its `e` at 3, continues at 5 and ends at 9.
    if (ch(pos) == 'e' || ch(pos) == 'E') {
      std::size_t p = pos + 1;
      if (ch(p) == '+' || ch(p) == '-') ++p;
      if (digit(ch(p))) {
        pos = p;
        while (digit(ch(pos))) ++pos;
      }
    }
  }
  // A suffix such as u32 or f64 is part of the literal.
  return scan_ident_end(lx, pos);
}

void push(Lexer& lx, Token t) {
  t.span = static_cast<SpanId>(lx.out.size());
  lx.out.push_back(t);
}

bool push_open(Lexer& lx, Delimiter d) {
  Token t;
  t.kind = TokenKind::Open;
  t.delimiter = d;
  lx.open.push_back(lx.out.size());
  push(lx, t);
  return true;
}

bool push_close(Lexer& lx, Delimiter d) {
  if (lx.open.empty() || lx.out[lx.open.back()].delimiter != d)
    return lx.fail("unbalanced delimiter");
  std::size_t o = lx.open.back();
  lx.open.pop_back();
  Token t;
  t.kind = TokenKind::Close;
  t.delimiter = d;
  // The stream's size is the index the Close is about to get, so this must precede the push. In `a
  // (b [c]) d` the outer Open is at 1 and its Close at 6, giving 5.
  lx.out[o].skip = static_cast<std::uint32_t>(lx.out.size() - o);
  push(lx, t);
  return true;
}

bool push_literal(Lexer& lx, std::size_t end) {
  if (end == std::string_view::npos) return lx.fail("unterminated literal");
  // Literals may carry a suffix: "text"suffix, 'c'suffix.
  std::size_t suffixed = scan_ident_end(lx, end);
  push(lx, make_literal(lx.src.substr(lx.pos, suffixed - lx.pos)));
  lx.pos = suffixed;
  return true;
}

bool lex_token(Lexer& lx) {
  char c = lx.peek();
  if (lx.at(kOpenNone)) {
    lx.pos += kOpenNone.size();
    return push_open(lx, Delimiter::None);
  }
  if (lx.at(kCloseNone)) {
    lx.pos += kCloseNone.size();
    return push_close(lx, Delimiter::None);
  }
  switch (c) {
    case '(':
      ++lx.pos;
      return push_open(lx, Delimiter::Parenthesis);
    case '[':
      ++lx.pos;
      return push_open(lx, Delimiter::Bracket);
    case '{':
      ++lx.pos;
      return push_open(lx, Delimiter::Brace);
    case ')':
      ++lx.pos;
      return push_close(lx, Delimiter::Parenthesis);
    case ']':
      ++lx.pos;
      return push_close(lx, Delimiter::Bracket);
    case '}':
      ++lx.pos;
      return push_close(lx, Delimiter::Brace);
    case '"':
      return push_literal(lx, scan_quoted(lx, lx.pos, '"'));
    default:
      break;
  }
  if (c >= '0' && c <= '9') {
    std::size_t end = scan_number(lx, lx.pos);
    push(lx, make_literal(lx.src.substr(lx.pos, end - lx.pos)));
    lx.pos = end;
    return true;
  }
  // Prefixed literals: b"", b'', br"", r"", c"", cr"".
  if (c == 'b' || c == 'c' || c == 'r') {
    // `p` stands where the `r` or the quote would be: on the first byte for `r"`, on the second
    // for `b"` and `br"`.
    std::size_t p = c == 'r' ? lx.pos : lx.pos + 1;
    char after = p < lx.src.size() ? lx.src[p] : '\0';
    if (after == 'r') {
      // The quote is looked for past the hashes first, because scan_raw would make `r#type` an
      // unterminated literal; that text falls through to the raw identifier below.
      std::size_t q = p + 1;
      while (q < lx.src.size() && lx.src[q] == '#') ++q;
      if (q < lx.src.size() && lx.src[q] == '"')
        return push_literal(lx, scan_raw(lx, p));
    } else if (after == '"') {
      return push_literal(lx, scan_quoted(lx, p, '"'));
    } else if (c == 'b' && after == '\'') {
      return push_literal(lx, scan_quoted(lx, p, '\''));
    }
  }
  if (c == 'r' && lx.peek(1) == '#' && ident_start_at(lx, lx.pos + 2)) {
    std::size_t end = scan_ident_end(lx, lx.pos + 2);
    push(lx, make_ident(lx.src.substr(lx.pos, end - lx.pos)));
    lx.pos = end;
    return true;
  }
  if (ident_start_at(lx, lx.pos)) {
    std::size_t end = scan_ident_end(lx, lx.pos);
    push(lx, make_ident(lx.src.substr(lx.pos, end - lx.pos)));
    lx.pos = end;
    return true;
  }
  if (c == '\'') {
    // A lifetime unless a closing quote makes it a character literal.
    if (ident_start_at(lx, lx.pos + 1)) {
      std::size_t end = scan_ident_end(lx, lx.pos + 1);
      std::size_t len;
      char_at(lx, lx.pos + 1, len);
      // `len` is in bytes, so a name of one non-ASCII character counts as one too. `'a'` is a
      // literal, while `'a T` and `'abc` begin with lifetimes.
      bool one_char = end == lx.pos + 1 + len;
      if (!(one_char && end < lx.src.size() && lx.src[end] == '\'')) {
        push(lx, make_punct('\'', Spacing::Joint));
        push(lx, make_ident(lx.src.substr(lx.pos + 1, end - lx.pos - 1)));
        lx.pos = end;
        return true;
      }
    }
    return push_literal(lx, scan_quoted(lx, lx.pos, '\''));
  }
  if (is_punct_char(c)) {
    // Joint when another mark follows directly, unless a comment starts there.
    bool comment =
        lx.peek(1) == '/' && (lx.peek(2) == '/' || lx.peek(2) == '*');
    // A quote after a mark starts a lifetime or a character, no operator.
    bool joint = is_punct_char(lx.peek(1)) && lx.peek(1) != '\'' && !comment;
    // In `a::b` the first colon is joint and the second, before a name, alone.
    push(lx, make_punct(c, joint ? Spacing::Joint : Spacing::Alone));
    ++lx.pos;
    return true;
  }
  return lx.fail("unexpected character");
}

}  // namespace

// On failure `out` keeps the tokens read so far, so callers must look at the result first.
bool lex(std::string_view source, TokenStream& out, std::string& error) {
  Lexer lx{source, 0, out, error, {}};
  out.clear();
  while (true) {
    if (!skip_trivia(lx)) return false;
    if (lx.pos >= source.size()) break;
    if (!lex_token(lx)) return false;
  }
  if (!lx.open.empty()) return lx.fail("unclosed delimiter");
  return true;
}

}  // namespace tolvar
