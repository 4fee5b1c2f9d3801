#include "testing/layout.h"

#include <vector>

#include "tokens/printer.h"

namespace tolvar {
namespace {

// A group being laid out; the outermost stands for the whole stream and
// lays its content out as a brace group does.
struct Frame {
  Delimiter delimiter = Delimiter::Brace;
  bool attribute = false;  // the bracket group of `#[…]` or `#![…]`
  int angles = 0;          // `<` in this group not yet closed by `>`
  bool where = false;      // within a where-clause
};

bool is_joint(const Token* t) {
  return t != nullptr && t->kind == TokenKind::Punct &&
         t->spacing == Spacing::Joint;
}

// Whether a Close token pairs with the Open just before it.
bool closes_empty(const Token* prev) {
  return prev != nullptr && prev->kind == TokenKind::Open;
}

bool opens_attribute(const TokenStream& tokens, std::size_t i) {
  if (!is_open(tokens[i], Delimiter::Bracket) || i == 0) return false;
  if (is_punct(tokens[i - 1], '#')) return true;
  return i >= 2 && is_punct(tokens[i - 1], '!') && is_punct(tokens[i - 2], '#');
}

// Whether entries of this group go one a line.
bool lays_out_lines(const Frame& f) {
  return f.delimiter == Delimiter::Brace && f.angles == 0;
}

std::string lay_out(const TokenStream& tokens, bool spans) {
  std::string out;
  std::vector<Frame> frames(1);
  std::size_t braces = 0;   // brace groups open
  bool line_after = false;  // the last token ends its line
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const Token* prev = i == 0 ? nullptr : &tokens[i - 1];
    const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    bool line = line_after;
    // What the token changes before it is placed: a `}` stands at the
    // indentation of the line its group opened on.
    Frame closed;
    if (t.kind == TokenKind::Close) {
      closed = frames.size() > 1 ? frames.back() : Frame{};
      if (frames.size() > 1) frames.pop_back();
      if (t.delimiter == Delimiter::Brace) {
        if (braces > 0) --braces;
        line = line || !closes_empty(prev);
      }
    } else if (lays_out_lines(frames.back())) {
      Frame& f = frames.back();
      if (is_ident(t, "where")) {
        line = true;
      } else if (f.where &&
                 (is_open(t, Delimiter::Brace) || is_punct(t, ';'))) {
        f.where = false;
        line = line || t.kind == TokenKind::Open;
      }
    }
    if (prev != nullptr && !is_joint(prev)) {
      if (line) {
        out += '\n';
        out.append(2 * (braces + (frames.back().where ? 1 : 0)), ' ');
      } else {
        out += ' ';
      }
    }
    append_token_text(out, t, spans);

    // What the token changes after it is placed.
    Frame& f = frames.back();
    const bool lines = lays_out_lines(f);
    line_after = false;
    switch (t.kind) {
      case TokenKind::Open: {
        Frame opened;
        opened.delimiter = t.delimiter;
        opened.attribute = opens_attribute(tokens, i);
        frames.push_back(opened);
        if (t.delimiter == Delimiter::Brace) {
          ++braces;
          line_after = next != nullptr && next->kind != TokenKind::Close;
        }
        break;
      }
      case TokenKind::Close:
        line_after =
            lines && (closed.attribute ||
                      (t.delimiter == Delimiter::Brace && next != nullptr &&
                       next->kind != TokenKind::Punct));
        break;
      case TokenKind::Punct:
        if (is_punct(t, '<')) {
          ++f.angles;
        } else if (is_punct(t, '>') && f.angles > 0 &&
                   !(is_joint(prev) &&
                     (is_punct(*prev, '-') || is_punct(*prev, '=')))) {
          --f.angles;
        }
        line_after = lines && (is_punct(t, ';') || is_punct(t, ','));
        break;
      case TokenKind::Ident:
        if (lines && is_ident(t, "where")) {
          f.where = true;
          line_after = true;
        }
        break;
      case TokenKind::Literal:
        break;
    }
  }
  return out;
}

}  // namespace

std::string laid_out(const TokenStream& tokens) {
  return lay_out(tokens, false);
}

std::string laid_out_with_spans(const TokenStream& tokens) {
  return lay_out(tokens, true);
}

}  // namespace tolvar
