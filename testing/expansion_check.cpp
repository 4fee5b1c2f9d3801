/*
 * Calls the C entry with prepared input and judges the answer by the rules of the record format.
 * call_entry passes an Answer as the sink's context, and the sink fills it with copies of what it
 * receives. check_answer then separates a stop from a success and sends a success through
 * check_output, which walks the records once and finally looks at the shape of a compile error.
 * The checks return an empty string for a good answer and a description of the first problem
 * otherwise.
 */
#include "testing/expansion_check.h"

#include <string_view>

#include "host/ffi.h"
#include "host/wire.h"
#include "tokens/punctuation.h"
#include "tokens/unicode.h"

namespace tolvar {
namespace {

void sink(void* ctx, const std::uint32_t* words, std::size_t nwords,
          const std::uint8_t* text, std::size_t ntext) {
  auto* answer = static_cast<Answer*>(ctx);
  ++answer->calls;
  answer->words_null = words == nullptr;
  answer->nwords = nwords;
  // A null pointer gives an empty range here, while `nwords` keeps the count as it was reported,
  // so check_answer can still notice a stop that claims records.
  answer->words.assign(words, words + (words != nullptr ? nwords : 0));
  answer->text.assign(reinterpret_cast<const char*>(text),
                      text != nullptr ? ntext : 0);
}

bool is_utf8(std::string_view s) {
  std::size_t pos = 0;
  char32_t c = 0;
  while (pos < s.size()) {
    if (!decode_utf8(s, pos, c)) return false;
  }
  return true;
}

// What the host's `Ident::new` and `Ident::new_raw` accept.
bool is_identifier(std::string_view s) {
  // substr cuts off at the end of a short string, so a lone `r` is a plain name, while `r#` leaves
  // an empty name and is refused below.
  bool raw = s.substr(0, 2) == "r#";
  std::string_view name = raw ? s.substr(2) : s;
  if (name.empty()) return false;
  if (raw && (name == "_" || name == "self" || name == "Self" ||
              name == "super" || name == "crate"))
    return false;
  std::size_t pos = 0;
  char32_t c = 0;
  // The underscore is allowed separately because is_xid_start is false for it.
  if (!decode_utf8(name, pos, c) || !(c == U'_' || is_xid_start(c)))
    return false;
  while (pos < name.size()) {
    if (!decode_utf8(name, pos, c) || !is_xid_continue(c)) return false;
  }
  return true;
}

// None must keep the highest delimiter number, since the group checks accept any detail up to this
// value.
constexpr std::uint32_t kMaxDelimiter =
    static_cast<std::uint32_t>(Delimiter::None);

bool is_leaf_kind(std::uint32_t kind) {
  return kind == static_cast<std::uint32_t>(WireKind::Ident) ||
         kind == static_cast<std::uint32_t>(WireKind::Punct) ||
         kind == static_cast<std::uint32_t>(WireKind::Literal);
}

std::string at(std::size_t record, const std::string& what) {
  return "output record " + std::to_string(record) + ": " + what;
}

// A record as the host sees it: a Copy stands for the input record it names.
struct Seen {
  WireKind kind;
  std::uint32_t detail, ch;
  std::string_view text;
};

// Indexes without checking, so it may run only after the loop in check_output has passed the
// records. The returned text is a view into `a` or `input`.
Seen seen(const WireInput& input, const Answer& a, std::size_t i) {
  const std::uint32_t* r = &a.words[i * kOutputRecordWords];
  std::string_view text = a.text;
  if (static_cast<WireKind>(r[0] & 0xFF) == WireKind::Copy) {
    // In a Copy, r[1] is the index of an input record rather than a text offset, so both the
    // record and the blob switch to the input's.
    r = &input.words[r[1] * kInputRecordWords];
    text = input.text;
  }
  // The first word packs the kind in bits 0 to 7, the detail in bits 8 to 15 and the character
  // above them: a `=` with detail 1 has 0x003D01 over its kind byte.
  return Seen{static_cast<WireKind>(r[0] & 0xFF), (r[0] >> 8) & 0xFF,
              r[0] >> 16, text.substr(r[1], r[2])};
}

// A syntax error must come as exactly `compile_error ! { "message" }`.
std::string check_compile_error(const WireInput& input, const Answer& a) {
  Seen first = seen(input, a, 0);
  // Output that does not begin with this identifier is ordinary code and has no fixed shape to
  // meet.
  if (first.kind != WireKind::Ident || first.text != "compile_error") return "";
  const std::size_t count = a.words.size() / kOutputRecordWords;
  if (count != 5) return "a compile error of another shape";
  Seen bang = seen(input, a, 1), open = seen(input, a, 2),
       message = seen(input, a, 3), close = seen(input, a, 4);
  // The Close needs no delimiter test: the balance check has already matched it to the Brace
  // opened at record 2.
  if (bang.kind != WireKind::Punct || bang.ch != '!' ||
      open.kind != WireKind::Open ||
      open.detail != static_cast<std::uint32_t>(Delimiter::Brace) ||
      message.kind != WireKind::StringValue || message.text.empty() ||
      close.kind != WireKind::Close)
    return "a compile error of another shape";
  return "";
}

std::string check_output(const WireInput& input, const Answer& a) {
  const std::size_t inputs = input.words.size() / kInputRecordWords;
  if (a.words_null || a.words.empty()) return "success without records";
  if (a.words.size() % kOutputRecordWords != 0)
    return "not a whole number of output records";
  std::vector<std::uint32_t> open;  // delimiters of the groups not closed
  const std::size_t count = a.words.size() / kOutputRecordWords;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t* r = &a.words[i * kOutputRecordWords];
    const std::uint32_t kind = r[0] & 0xFF, detail = (r[0] >> 8) & 0xFF,
                        ch = r[0] >> 16;
    // kCallSite is the largest 32-bit value and would fail the index test, so it is let through
    // first.
    if (r[3] != kCallSite && r[3] >= inputs)
      return at(i, "span " + std::to_string(r[3]) + " names no input record");
    auto text = [&]() -> std::string_view {
      if (r[1] > a.text.size() || r[2] > a.text.size() - r[1]) return {};
      return std::string_view(a.text).substr(r[1], r[2]);
    };
    switch (static_cast<WireKind>(kind)) {
      case WireKind::Ident:
      case WireKind::Literal:
      case WireKind::StringValue: {
        if (detail != 0 || ch != 0) return at(i, "stray bits in a leaf");
        // Tested again because the lambda's empty result looks the same as a text that is really
        // empty, which a StringValue may have. Comparing with size - r[1] avoids a wrapping sum:
        // offset 4 and length 0xFFFFFFFF would add up to 3.
        if (r[1] > a.text.size() || r[2] > a.text.size() - r[1])
          return at(i, "text outside the blob");
        std::string_view s = text();
        if (!is_utf8(s)) return at(i, "text is not UTF-8");
        if (kind == static_cast<std::uint32_t>(WireKind::Ident) &&
            !is_identifier(s))
          return at(i, "`" + std::string(s) + "` is no identifier");
        if (kind == static_cast<std::uint32_t>(WireKind::Literal) && s.empty())
          return at(i, "empty literal");
        break;
      }
      case WireKind::Punct:
        if (detail > 1) return at(i, "unknown spacing");
        if (!is_punctuation(ch)) return at(i, "not a punctuation character");
        break;
      case WireKind::Open:
        if (detail > kMaxDelimiter || ch != 0) return at(i, "bad group record");
        open.push_back(detail);
        break;
      case WireKind::Close:
        if (detail > kMaxDelimiter || ch != 0) return at(i, "bad group record");
        if (open.empty()) return at(i, "a group closes that was never opened");
        // Groups must close in reverse order of opening, so in `( [ )` the `)` meets `[` on top
        // and is reported.
        if (open.back() != detail)
          return at(i, "a group closes with another delimiter");
        open.pop_back();
        break;
      case WireKind::Copy:
        if (r[1] >= inputs) return at(i, "copy of no input record");
        // A copied Open or Close would bypass the `open` stack and upset the balance unnoticed, so
        // only leaves may be copied.
        if (!is_leaf_kind(input.words[r[1] * kInputRecordWords] & 0xFF))
          return at(i, "copy of a group record");
        break;
      default:
        return at(i, "unknown kind " + std::to_string(kind));
    }
  }
  if (!open.empty()) return "a group is never closed";
  return check_compile_error(input, a);
}

}  // namespace

Answer call_entry(Derive derive, const WireInput& input) {
  Answer answer;
  answer.status = tolvar_derive_expand(
      static_cast<std::uint32_t>(derive), input.words.data(),
      input.words.size(),
      reinterpret_cast<const std::uint8_t*>(input.text.data()),
      input.text.size(), sink, &answer);
  return answer;
}

std::string check_answer(const WireInput& input, const Answer& a) {
  // Comes first because the other fields depend on it: without a call they hold their defaults,
  // and after several they show just the last one.
  if (a.calls != 1)
    return "the sink was called " + std::to_string(a.calls) + " times";
  // Status 1 is a stop, which carries a message and no records; 0 is success, and any other value
  // is refused below.
  if (a.status == 1) {
    if (!a.words_null || a.nwords != 0) return "a stop with records";
    if (a.text.empty()) return "a stop without a message";
    if (!is_utf8(a.text)) return "a stop message that is not UTF-8";
    return "";
  }
  if (a.status != 0) return "status " + std::to_string(a.status);
  return check_output(input, a);
}

std::string check_expansion(Derive derive, const WireInput& input) {
  return check_answer(input, call_entry(derive, input));
}

}  // namespace tolvar
