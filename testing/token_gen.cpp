/*
 * Turns arbitrary bytes into host input records for a derive, the same bytes giving the same input
 * each time. generate_input takes the first byte as the choice of derive and then calls step until
 * the bytes run out; Reader hands out the bytes as small choices, and Builder turns each choice
 * into records. The pieces come in arbitrary order, so the result need not parse as a definition,
 * but its groups are balanced and its record count stays within the given limit.
 */
#include "testing/token_gen.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/wire.h"
#include "syntax/limits.h"
#include "testing/lexer.h"

namespace tolvar {
namespace {

// Keywords and the names that definitions and expansions use.
constexpr std::string_view kKeywords[] = {
    "struct", "enum",   "union",    "where", "pub",    "crate",      "self",
    "Self",   "super",  "in",       "dyn",   "impl",   "for",        "fn",
    "unsafe", "extern", "as",       "const", "mut",    "async",      "use",
    "ref",    "_",      "r#struct", "r#fn",  "r#type", "macro_rules"};
constexpr std::string_view kNames[] = {
    "T",   "U",      "I",           "J",   "_I",  "_U", "_TI",
    "S",   "E",      "V",           "a",   "b",   "x",  "Vec",
    "Box", "Option", "PhantomData", "u32", "str", "_0", "r#x"};
constexpr std::string_view kUnicodeNames[] = {"\u00fcber", "\u5909\u6570",
                                              "Gr\u00f6\u00dfe"};
// Names the derives look for, and the ones they make up themselves.
constexpr std::string_view kDeriveNames[] = {
    "has_interner", "HasInterner", "Interner",     "TargetInterner",
    "Fold",         "Visit",       "Zip",          "tolvar_ir",
    "Result",       "Ok",          "folder",       "outer_binder",
    "__binding_0",  "a_0",         "compile_error"};

// Without the quote, which step emits as a joint mark of its own.
constexpr std::string_view kLifetimes[] = {"a", "b", "static", "_", "i"};

constexpr std::string_view kLiterals[] = {
    "0",        "1",          "42u8",        "\"s\"",     "\"\"", "r\"raw\"",
    "r#\"x\"#", "b\"b\"",     "'c'",         "b'c'",      "1.5",  "1e3",
    "0xFF_u32", "\"a\\\"b\"", "\"\\u{e9}\"", "\"\u00e9\""};

// Marks, the ones definitions use most given more weight.
constexpr std::string_view kPuncts = "<<<>>>::,,,##==&&++;'!?*-.|~@$%^/";

// Balanced pieces of definitions.
constexpr std::string_view kSnippets[] = {
    "struct S",
    "enum E",
    "union U",
    "pub struct S",
    "pub ( crate ) enum E",
    "# [ has_interner ( I ) ]",
    "# [ has_interner ( X < T > ) ]",
    "# [ has_interner ]",
    "# [ doc = \"d\" ]",
    "< T : HasInterner >",
    "< I : Interner >",
    "< 'a , T >",
    "< const N : usize >",
    "< T = u32 >",
    "< T : HasInterner < Interner = I > >",
    "where T : HasInterner < Interner = I > ,",
    "where I : Interner",
    "where for < 'a > & 'a T : Visit < I >",
    "{ a : T , b : Vec < T > }",
    "( T , u32 ) ;",
    "{ V ( T ) , W { x : I } , Z = 1 }",
    "{ A = - 1 , B = < X as Y > :: C , }",
    "Ty < I >",
    "Box < dyn Fn ( A ) -> B + Send >",
    "& 'a mut [ T ; 4 ]",
    "< T as Trait < I > > :: Assoc",
    "fn ( u8 ) -> ( )",
    "unsafe extern \"C\" fn ( x : u8 , ... )",
    "impl Iterator < Item = T >",
    "for < 'a > fn ( & 'a T )",
    "m ! ( x )",
    "Fold < I , _TI , Result = _U >",
    "T : ? Sized + 'a",
    "[ u8 ; N * 2 ]",
    "\xC2\xAB T \xC2\xBB",
    "\xC2\xAB Vec < T > \xC2\xBB",
    "\xC2\xAB dyn A + B \xC2\xBB",
    "{ N + 1 }",
    ":: std :: vec :: Vec < T >",
    "Self :: Assoc",
    "r#type : u32 ,",
    "\u00fcber : Gr\u00f6\u00dfe ,",
    "pub ( in a :: b ) x : T ,",
    "~ const Tr",
    "use < 'a , T >",
};

// Pieces that nest when repeated: `prefix`^k T `suffix`^k.
constexpr std::string_view kNestPrefixes[] = {"Vec <",
                                              "&",
                                              "& 'a mut",
                                              "* const",
                                              "Box < dyn Fn ( ) ->",
                                              "A < B =",
                                              "A < B :",
                                              "< T as Tr <",
                                              "T : A <",
                                              "dyn for < 'a > Fn <",
                                              "A <",
                                              "impl A < B : C <",
                                              "fn ( ) ->",
                                              "X :: < Y <"};
// Read by index together with the prefixes: each entry closes what the prefix at its index opens,
// and is empty where nothing needs closing.
constexpr std::string_view kNestSuffixes[] = {
    ">",        "",  "",  "",       ">",   ">", ">",
    "> > :: X", ">", ">", "> :: B", "> >", "",  "> >"};
// Both arrays hold the same element type, so equal sizes mean equal counts and an index into one
// is valid in the other.
static_assert(sizeof(kNestPrefixes) == sizeof(kNestSuffixes));

// Pieces that make a definition wide when repeated.
constexpr std::string_view kWide[] = {
    ", T",     "a : u32 ,", "V ( T ) ,", "'a ,",    "T : HasInterner ,",
    "# [ x ]", "u8 ,",      "+ Send",    "V = 1 ,", "A { x : T } ,",
};

// Token texts are views into the strings given, so these must outlive the result; the callers pass
// constant arrays of static storage.
template <std::size_t N>
std::vector<TokenStream> lex_all(const std::string_view (&texts)[N]) {
  std::vector<TokenStream> out;
  for (std::string_view text : texts) {
    TokenStream tokens;
    std::string error;
    // The texts are this file's own: one that does not lex is a bug here.
    if (!lex(text, tokens, error)) {
      std::fprintf(stderr, "token_gen: cannot lex `%.*s`: %s\n",
                   static_cast<int>(text.size()), text.data(), error.c_str());
      std::abort();
    }
    out.push_back(std::move(tokens));
  }
  return out;
}

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  bool done() const { return pos >= size; }
  // Yields 0 past the end, so a step begun on the last byte can still finish. Each step reads at
  // least one byte, which is what ends the loop in generate_input.
  std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[byte() % N];
  }
  // Few levels; around the limit of an attribute's argument; or deep
  // enough to leave the host's stack for one of the expansion's own.
  std::size_t depth() {
    // The top two bits choose the band. The second runs from six below the limit to nine above it,
    // the third from 256 to 1264 in steps of 16, and the last takes another byte and reaches
    // 16321. With 133 the band is 2 and the depth 256 + 5 * 16 = 336.
    std::uint8_t b = byte();
    switch (b >> 6) {
      case 0:
        return 1 + b % 8;
      case 1:
        return kMaxInternerNesting - 6 + b % 16;
      case 2:
        return 256 + (b % 64) * 16;
      default:
        return 1 + static_cast<std::size_t>(byte()) * 64;
    }
  }
  std::size_t width() {
    // Three quarters of the byte values give 1 to 16; the rest draw another byte for up to 8161.
    std::uint8_t b = byte();
    return b < 192 ? 1 + b % 16 : 1 + static_cast<std::size_t>(byte()) * 32;
  }
};

// Collects records under a fixed budget. The rule kept throughout is that the records written plus
// one Close for each open group never exceed `max_`, so close() needs no check and close_all() can
// finish. Additions that do not fit are dropped without notice.
class Builder {
 public:
  explicit Builder(std::size_t max_records) : max_(max_records) {}

  bool fits(std::size_t records) const {
    return records_ + records + open_.size() <= max_;
  }

  void text_leaf(WireKind kind, std::string_view text) {
    if (!fits(1)) return;
    auto offset = static_cast<std::uint32_t>(w_.text.size());
    w_.text += text;
    record(wire_head(kind, 0, 0), offset,
           static_cast<std::uint32_t>(text.size()));
  }
  void punct(char c, Spacing spacing) {
    if (!fits(1)) return;
    record(wire_head(WireKind::Punct, static_cast<std::uint32_t>(spacing),
                     static_cast<unsigned char>(c)));
  }
  void open(Delimiter d) {
    // Room for the Open and its Close. With a limit of 4, two groups can be opened, after which
    // nothing fits but their two Closes.
    if (!fits(2)) return;
    record(wire_head(WireKind::Open, static_cast<std::uint32_t>(d), 0));
    open_.push_back(d);
  }
  void close() {
    // Closes the innermost group, whatever its delimiter; with none open, surplus calls have no
    // effect.
    if (open_.empty()) return;
    record(wire_head(WireKind::Close, static_cast<std::uint32_t>(open_.back()),
                     0));
    open_.pop_back();
  }
  void close_all() {
    while (!open_.empty()) close();
  }
  // A balanced token sequence, all or nothing.
  void tokens(const TokenStream& ts) {
    // Checked once for the whole sequence, so the checks inside text_leaf and punct then pass. Its
    // Opens and Closes pair up within it and therefore bypass `open_`.
    if (!fits(ts.size())) return;
    for (const Token& t : ts) {
      switch (t.kind) {
        case TokenKind::Ident:
          text_leaf(WireKind::Ident, t.text);
          break;
        case TokenKind::Literal:
          text_leaf(WireKind::Literal, t.text);
          break;
        case TokenKind::Punct:
          punct(t.text[0], t.spacing);
          break;
        case TokenKind::Open:
        case TokenKind::Close:
          record(wire_head(wire_kind(t.kind),
                           static_cast<std::uint32_t>(t.delimiter), 0));
          break;
      }
    }
  }
  // Repeats the last `n` records when they are all leaves.
  void repeat_tail(std::size_t n, std::size_t times) {
    std::size_t words = n * kInputRecordWords;
    if (n == 0 || words > w_.words.size()) return;
    std::size_t start = w_.words.size() - words;
    for (std::size_t i = start; i < w_.words.size(); i += kInputRecordWords) {
      // The low byte of a record's first word is its kind. Copying a delimiter could unbalance the
      // groups, so one among the last `n` records stops the repeat before it starts.
      WireKind kind = static_cast<WireKind>(w_.words[i] & 0xFF);
      if (kind == WireKind::Open || kind == WireKind::Close) return;
    }
    // The copies keep their text offsets, so the blob does not grow. `start` is fixed, so every
    // round reads the original records.
    for (std::size_t k = 0; k < times && fits(n); ++k) {
      for (std::size_t i = 0; i < words; ++i)
        w_.words.push_back(w_.words[start + i]);
      records_ += n;
    }
  }

  // Ends the build: open groups are closed and the records moved out, so the builder is not to be
  // used afterwards.
  WireInput take() {
    close_all();
    return std::move(w_);
  }

 private:
  void record(std::uint32_t head, std::uint32_t offset = 0,
              std::uint32_t length = 0) {
    w_.words.insert(w_.words.end(), {head, offset, length});
    ++records_;
  }

  std::size_t max_;
  std::size_t records_ = 0;
  WireInput w_;
  std::vector<Delimiter> open_;
};

const TokenStream& snippet(Reader& r) {
  static const std::vector<TokenStream> snippets = lex_all(kSnippets);
  return snippets[r.byte() % snippets.size()];
}

void step(Reader& r, Builder& b) {
  switch (r.byte() % 20) {
    case 0: {
      // One byte serves both as the test and as the index: 30 gives 30 % 21 = 9, the name `V`.
      // From 224 on, a second byte picks a non-ASCII name.
      std::uint8_t which = r.byte();
      b.text_leaf(WireKind::Ident, which < 224
                                       ? kNames[which % std::size(kNames)]
                                       : r.pick(kUnicodeNames));
      break;
    }
    case 1:
      b.text_leaf(WireKind::Ident, r.pick(kDeriveNames));
      break;
    case 2:
      b.text_leaf(WireKind::Ident, r.pick(kKeywords));
      break;
    case 3:
    case 4: {
      char c = kPuncts[r.byte() % kPuncts.size()];
      b.punct(c, (r.byte() & 1) != 0 ? Spacing::Joint : Spacing::Alone);
      break;
    }
    case 5:
      b.punct(':', Spacing::Joint);
      b.punct(':', Spacing::Alone);
      break;
    case 6:
      b.punct('\'', Spacing::Joint);
      b.text_leaf(WireKind::Ident, r.pick(kLifetimes));
      break;
    case 7:
      b.text_leaf(WireKind::Literal, r.pick(kLiterals));
      break;
    case 8:
    case 9:
      b.open(static_cast<Delimiter>(r.byte() % 4));
      break;
    case 10:
    case 11:
      b.close();
      break;
    case 12:
    case 13:
    case 14:
      b.tokens(snippet(r));
      break;
    case 15: {
      // Deep groups, closed around a type now or left open for what follows.
      auto d = static_cast<Delimiter>(r.byte() % 4);
      bool closed = (r.byte() & 1) != 0;
      std::size_t k = r.depth();
      for (std::size_t i = 0; i < k; ++i) b.open(d);
      // When the budget cuts the opening short, the surplus close() calls go on to groups opened
      // by earlier steps.
      if (closed) {
        b.text_leaf(WireKind::Ident, "T");
        for (std::size_t i = 0; i < k; ++i) b.close();
      }
      break;
    }
    case 16: {
      static const std::vector<TokenStream> prefixes = lex_all(kNestPrefixes);
      static const std::vector<TokenStream> suffixes = lex_all(kNestSuffixes);
      std::size_t which = r.byte() % prefixes.size();
      std::size_t k = r.depth();
      const TokenStream& prefix = prefixes[which];
      const TokenStream& suffix = suffixes[which];
      // The whole nest is tested first, so it is emitted complete or not at all. Eight levels of
      // `Vec <` and `>` take 8 * (2 + 1) + 1 = 25 records.
      if (!b.fits(k * (prefix.size() + suffix.size()) + 1)) break;
      for (std::size_t i = 0; i < k; ++i) b.tokens(prefix);
      b.text_leaf(WireKind::Ident, "T");
      for (std::size_t i = 0; i < k; ++i) b.tokens(suffix);
      break;
    }
    case 17: {
      static const std::vector<TokenStream> wide = lex_all(kWide);
      const TokenStream& piece = wide[r.byte() % wide.size()];
      std::size_t k = r.width();
      for (std::size_t i = 0; i < k && b.fits(piece.size()); ++i)
        b.tokens(piece);
      break;
    }
    case 18: {
      // Read into a variable before width() draws its bytes, since the order in which arguments
      // are evaluated is not fixed.
      std::size_t n = 1 + r.byte() % 6;
      b.repeat_tail(n, r.width());
      break;
    }
    default:
      b.open(Delimiter::None);
      b.tokens(snippet(r));
      b.close();
      break;
  }
}

}  // namespace

GeneratedInput generate_input(const std::uint8_t* data, std::size_t size,
                              std::size_t max_records) {
  Reader r{data, size};
  GeneratedInput out;
  // With no input bytes this reads 0, giving the first derive and no tokens.
  out.derive = kDerives[r.byte() % kDeriveCount];
  Builder b(max_records);
  while (!r.done()) step(r, b);
  out.input = b.take();
  return out;
}

}  // namespace tolvar
