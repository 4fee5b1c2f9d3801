/*
 * Checks derives against text files of cases. Each case is parsed into a record, its input lexed,
 * expanded and laid out, and the resulting text compared with the stored one. When blessing, the
 * comparison is skipped: the fresh text replaces the stored text in memory and the whole file is
 * written back after the last case. Failures to lex, to find the derive or to expand also become
 * output text, so a case can expect them.
 */
#include "testing/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "derive/derives.h"
#include "derive/entry.h"
#include "testing/layout.h"
#include "testing/lexer.h"
#include "tokens/stop.h"

namespace tolvar {
namespace {

struct Case {
  std::string name;
  std::string derive;
  std::string input;
  std::string output;
  std::string spans;
  // Tells a missing spans section from an empty one; when false the spans are neither compared nor
  // written back.
  bool has_spans = false;
  int line = 0;
};

std::vector<Case> read_cases(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<Case> cases;
  std::string line, section;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back(Case{line.substr(4), "", "", "", "", false, number});
      // The derive line is recognised only while no section is open, so an input line that begins
      // with `derive ` stays input.
      section.clear();
    } else if (cases.empty()) {
      continue;  // a preamble before the first case
    } else if (line.rfind("derive ", 0) == 0 && section.empty()) {
      cases.back().derive = line.substr(7);
    } else if (line == "--- input" || line == "--- output" ||
               line == "--- spans") {
      section = line.substr(4);
      if (section == "spans") cases.back().has_spans = true;
    } else {
      std::string* target = section == "input"    ? &cases.back().input
                            : section == "output" ? &cases.back().output
                            : section == "spans"  ? &cases.back().spans
                                                  : nullptr;
      // Lines between the header and the first section marker are dropped.
      if (target == nullptr) continue;
      // The break goes between lines, not after them: lines `a` and `b` are stored with one break,
      // and blank lines before the first text vanish.
      if (!target->empty()) *target += '\n';
      *target += line;
    }
  }
  return cases;
}

void expand(const Case& c, std::string& output, std::string& spans) {
  TokenStream input;
  std::string error;
  if (!lex(c.input, input, error)) {
    output = "lex error: " + error;
    return;
  }
  std::optional<Derive> derive = derive_named(c.derive);
  if (!derive) {
    output = "unknown derive: " + c.derive;
    return;
  }
  Arena arena;
  try {
    TokenStream out = *run_derive(input, generator_of(*derive), arena);
    output = laid_out(out);
    spans = laid_out_with_spans(out);
  } catch (const Stop& s) {
    output = "stop: " + s.message;
    spans = output;
  }
}

void write_cases(const std::string& path, const std::vector<Case>& cases) {
  // Keep everything before the first case as it was.
  std::ifstream in(path);
  std::string preamble, line;
  while (std::getline(in, line) && line.rfind("=== ", 0) != 0)
    preamble += line + "\n";
  // The new text is complete before the file is opened for writing, since opening truncates the
  // file the preamble comes from.
  std::ostringstream out;
  out << preamble;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    out << "=== " << c.name << "\nderive " << c.derive << "\n--- input\n"
        << c.input << "\n--- output\n"
        << c.output << "\n";
    if (c.has_spans) out << "--- spans\n" << c.spans << "\n";
    // The blank line is read back as a trailing break of the last section, which check_golden_file
    // strips before comparing.
    if (i + 1 < cases.size()) out << "\n";
  }
  std::ofstream(path) << out.str();
}

}  // namespace

void check_golden_file(const std::string& file) {
  const std::string path = std::string(TOLVAR_TESTDATA) + "/" + file;
  std::vector<Case> cases = read_cases(path);
  EXPECT_FALSE(cases.empty()) << path << " holds no cases";
  const char* bless = std::getenv("TOLVAR_BLESS");
  bool blessing = bless != nullptr && std::string(bless) == "1";
  for (Case& c : cases) {
    std::string output, spans;
    expand(c, output, spans);
    // Trailing blank lines in the file are no part of an expectation.
    while (!c.output.empty() && c.output.back() == '\n') c.output.pop_back();
    while (!c.spans.empty() && c.spans.back() == '\n') c.spans.pop_back();
    if (blessing) {
      c.output = output;
      c.spans = spans;
      continue;
    }
    EXPECT_EQ(output, c.output) << file << ":" << c.line << ": " << c.name;
    if (c.has_spans) {
      EXPECT_EQ(spans, c.spans)
          << file << ":" << c.line << ": " << c.name << " (spans)";
    }
  }
  if (blessing) write_cases(path, cases);
}

}  // namespace tolvar
