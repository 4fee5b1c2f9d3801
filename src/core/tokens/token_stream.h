// Building token streams: appending leaves, groups and whole streams.
#pragma once

#include <string_view>

#include "tokens/token.h"

namespace tolvar {

void append_ident(TokenStream& out, std::string_view text,
                  SpanId span = kCallSite);
// Appends each character of `ops` as punctuation, every one but the last
// joined to the next, so "::" and "=>" come out as one operator.
void append_op(TokenStream& out, std::string_view ops, SpanId span = kCallSite);
void append_stream(TokenStream& out, const TokenStream& tail);
void append_tokens(TokenStream& out, const Token* begin, const Token* end);
void append_group(TokenStream& out, Delimiter delimiter,
                  const TokenStream& content, SpanId span = kCallSite);

// Open a group now and close it once its content is appended: the pair keeps
// a group's content from being built in a stream of its own first.
std::size_t open_group(TokenStream& out, Delimiter delimiter,
                       SpanId span = kCallSite);
void close_group(TokenStream& out, std::size_t open_index);

}  // namespace tolvar
