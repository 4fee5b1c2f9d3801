// Expansions per second of the C entry, over input records written once the
// way the host writes them: small, medium and large definitions for every
// derive, and one definition of 10 to 100,000 fields to show that the cost
// per field stays flat. Each benchmark also reports the peak of the memory
// an expansion holds, next to the size of its input and output records, and
// `touch/` what merely writing that much fresh memory costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "derive/derives.h"
#include "host/ffi.h"
#include "host/wire.h"
#include "testing/host_records.h"
#include "testing/lexer.h"

namespace {

// Bytes held through operator new, and the most held since the last reset.
std::size_t g_live = 0;
std::size_t g_peak = 0;

}  // namespace

// Every allocation carries its size in front, so delete knows what it frees.
// These are the allocation functions themselves: GCC's check that memory
// from operator new is not handed to free does not apply to them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  g_live += n;
  if (g_live > g_peak) g_peak = g_live;
  return static_cast<char*>(p) + 16;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* base = static_cast<char*>(p) - 16;
  g_live -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}

namespace {

using tolvar::Derive;

// The field types cycle through these, so every shape mixes containers.
const char* const kFieldTypes[] = {
    "u32",
    "Vec<Ty<I>>",
    "Option<Box<Ty<I>>>",
    "String",
    "Vec<Option<usize>>",
    "Box<Vec<Option<Ty<I>>>>",
    "PhantomData<I>",
    "Option<Vec<String>>",
};

std::string field_type(std::size_t i) {
  return kFieldTypes[i % (sizeof kFieldTypes / sizeof kFieldTypes[0])];
}

std::string named_fields(std::size_t count, const std::string& prefix) {
  std::string s = "{ ";
  for (std::size_t i = 0; i < count; ++i)
    s += "pub " + prefix + std::to_string(i) + ": " + field_type(i) + ", ";
  return s + "}";
}

std::string tuple_fields(std::size_t count) {
  std::string s = "(";
  for (std::size_t i = 0; i < count; ++i) s += field_type(i + 3) + ", ";
  return s + ")";
}

std::string small_definition() {
  return "pub struct Small<I: Interner> { pub name: String, pub args: "
         "Vec<Ty<I>> }";
}

// An enum of `variants` variants, alternately with named and tuple fields.
std::string enum_definition(const std::string& name, std::size_t variants,
                            std::size_t fields) {
  std::string s = "#[doc = \"An enum.\"] #[allow(dead_code)]\npub enum " +
                  name + "<I: Interner> where I: Copy {\n";
  for (std::size_t v = 0; v < variants; ++v) {
    s += "    V" + std::to_string(v);
    if (v % 3 == 0) {
      s += named_fields(fields, "f");
    } else if (v % 3 == 1) {
      s += tuple_fields(fields);
    }
    s += ",\n";
  }
  return s + "}";
}

std::string wide_definition(std::size_t fields) {
  return "pub struct Wide<I: Interner> " + named_fields(fields, "field_");
}

struct Input {
  std::string source;  // the token texts view it
  tolvar::HostRecords records;
};

Input recorded(std::string source) {
  Input in{std::move(source), {}};
  tolvar::TokenStream tokens;
  std::string error;
  if (!tolvar::lex(in.source, tokens, error)) {
    std::fprintf(stderr, "benchmark input does not lex: %s\n", error.c_str());
    std::abort();
  }
  in.records = tolvar::host_records(tokens);
  return in;
}

struct Sizes {
  std::size_t words = 0;
  std::size_t text = 0;
  bool ok = false;
};

// Takes the answer as the host does, without keeping it: the host's copy
// is not the core's cost.
void sink(void* ctx, const std::uint32_t* words, std::size_t nwords,
          const std::uint8_t*, std::size_t ntext) {
  Sizes& s = *static_cast<Sizes*>(ctx);
  s.ok = words != nullptr;
  s.words = nwords;
  s.text = ntext;
}

Sizes expand(Derive derive, const Input& in) {
  Sizes sizes;
  tolvar_derive_expand(
      static_cast<std::uint32_t>(derive), in.records.words.data(),
      in.records.words.size(),
      reinterpret_cast<const std::uint8_t*>(in.records.text.data()),
      in.records.text.size(), sink, &sizes);
  return sizes;
}

void run(benchmark::State& state, Derive derive, const Input& in,
         std::size_t fields) {
  Sizes sizes;
  for (auto _ : state) {
    sizes = expand(derive, in);
    benchmark::DoNotOptimize(sizes);
  }
  if (!sizes.ok) {
    state.SkipWithError("the expansion stopped");
    return;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["fields"] = static_cast<double>(fields);
  state.counters["per_field"] =
      benchmark::Counter(static_cast<double>(fields),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
  std::size_t before = g_live;
  g_peak = g_live;
  expand(derive, in);
  std::size_t io = in.records.words.size() * 4 + in.records.text.size() +
                   sizes.words * 4 + sizes.text;
  state.counters["peak_bytes"] = static_cast<double>(g_peak - before);
  state.counters["peak_per_io_byte"] =
      static_cast<double>(g_peak - before) / static_cast<double>(io);
}

struct Shape {
  std::string name;
  std::size_t fields;
  Input input;
};

// The benchmarks refer to the shapes, which live as long as main.
// What writing an expansion's peak of fresh memory costs alone, once per
// iteration: where large expansions spend the time their fields do not.
void touch(benchmark::State& state, std::size_t bytes, std::size_t fields) {
  for (auto _ : state) {
    char* p = static_cast<char*>(std::malloc(bytes));
    std::memset(p, 1, bytes);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
  state.counters["per_field"] =
      benchmark::Counter(static_cast<double>(fields),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

std::size_t peak_of(Derive derive, const Input& in) {
  std::size_t before = g_live;
  g_peak = g_live;
  expand(derive, in);
  return g_peak - before;
}

void register_all(const std::vector<Shape>& shapes) {
  for (const Shape& s : shapes) {
    if (s.name.rfind("fields:", 0) != 0) continue;
    std::size_t bytes = peak_of(Derive::Visit, s.input);
    std::size_t fields = s.fields;
    benchmark::RegisterBenchmark(("touch/" + s.name).c_str(),
                                 [bytes, fields](benchmark::State& state) {
                                   touch(state, bytes, fields);
                                 });
  }
  for (Derive derive : tolvar::kDerives) {
    for (const Shape& s : shapes) {
      std::string name =
          std::string(tolvar::derive_name(derive)) + "/" + s.name;
      const Shape* shape = &s;
      benchmark::RegisterBenchmark(
          name.c_str(), [derive, shape](benchmark::State& state) {
            run(state, derive, shape->input, shape->fields);
          });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Shape> shapes;
  shapes.push_back({"small", 2, recorded(small_definition())});
  shapes.push_back({"medium", 16, recorded(enum_definition("Medium", 6, 4))});
  shapes.push_back({"large", 320, recorded(enum_definition("Large", 60, 8))});
  for (std::size_t n : {10, 100, 1000, 10000, 100000})
    shapes.push_back(
        {"fields:" + std::to_string(n), n, recorded(wide_definition(n))});
  register_all(shapes);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
