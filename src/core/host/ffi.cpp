// The C entry. Nothing may unwind past it into the host, so every exception
// ends here as a stop whose message the host reports.
#include "host/ffi.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "derive/derives.h"
#include "derive/entry.h"
#include "host/deep_stack.h"
#include "host/wire.h"
#include "syntax/limits.h"
#include "tokens/arena.h"
#include "tokens/stop.h"

namespace tolvar {
namespace {

EncodedOutput expand(std::uint32_t derive, const std::uint32_t* words,
                     std::size_t nwords, const std::uint8_t* text,
                     std::size_t ntext) {
  if (derive >= kDeriveCount) {
    stop("internal error in tolvar-derive: unknown derive " +
         std::to_string(derive));
  }
  TokenStream input = decode_input(words, nwords, text, ntext);
  // The arena holds texts the output views, so it outlives the encoding.
  Arena arena;
  Generator generate = generator_of(static_cast<Derive>(derive));
  std::optional<TokenStream> out =
      run_derive(input, generate, arena, stack_position() - kHostStackBudget);
  if (!out) {
    // Too deep for the host's stack: again, on a stack sized for the input.
    run_on_own_stack(deep_stack_size(input.size()), [&](std::uintptr_t floor) {
      out = run_derive(input, generate, arena, floor);
    });
    if (!out) stop("nesting too deep for the stack");
  }
  return encode_output(*out, input);
}

}  // namespace
}  // namespace tolvar

extern "C" std::uint32_t tolvar_derive_expand(
    std::uint32_t derive, const std::uint32_t* words, std::size_t nwords,
    const std::uint8_t* text, std::size_t ntext, tolvar_sink sink, void* ctx) {
  using tolvar::EncodedOutput;
  using tolvar::Stop;
  if (sink == nullptr) return 1;

  // Messages for failures where building a string may itself fail.
  const char* fixed = nullptr;
  std::string message;
  try {
    EncodedOutput out = tolvar::expand(derive, words, nwords, text, ntext);
    sink(ctx, out.words.data(), out.words.size(), out.text.data(),
         out.text.size());
    return 0;
  } catch (Stop& s) {
    message = std::move(s.message);
  } catch (const std::bad_alloc&) {
    fixed = "internal error in tolvar-derive: out of memory";
  } catch (const std::exception& e) {
    try {
      message = std::string("internal error in tolvar-derive: ") + e.what();
    } catch (...) {
      fixed = "internal error in tolvar-derive: out of memory";
    }
  } catch (...) {
    fixed = "internal error in tolvar-derive: unexpected exception";
  }
  std::string_view view = fixed != nullptr ? std::string_view(fixed) : message;
  sink(ctx, nullptr, 0, reinterpret_cast<const std::uint8_t*>(view.data()),
       view.size());
  return 1;
}
