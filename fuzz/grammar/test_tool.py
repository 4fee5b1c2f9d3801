"""Tests of the grammar run itself: the printer, the fragments, the verdicts
and the edits. Run with `python3 -m unittest discover fuzz/grammar`; the
cases marked as needing rustc compile with the null derives."""

import os
import shutil
import tempfile
import unittest

import grammar
import oracle
import tree
from tree import frag, lst, seq

HERE = os.path.dirname(os.path.abspath(__file__))


class Glue(unittest.TestCase):
    def test_table(self):
        # (left, right, joined when tight)
        cases = [
            ("a", "b", "a b"),  # two words
            ("Vec", "<", "Vec<"),
            ("1", "-", "1-"),
            ("-", "1", "-1"),
            ("<", "-1", "<-1"),  # the parser splits `<-`
            (">", ">", ">>"),  # and `>>`
            ("T:", "::core", "T: ::core"),  # `:::` reads as `::` `:`
            ("/", "/x", "/ /x"),  # a comment
            ("/", "*x", "/ *x"),
            ("'a", "b", "'a b"),  # a longer lifetime
            ("\"s\"", "x", "\"s\" x"),  # a literal suffix
            ("x", "#", "x #"),  # a reserved prefix
            ("r", "\"s\"", "r \"s\""),  # a raw string
            ("x.", "0", "x. 0"),
            ("=", "=", "= ="),
            ("-", ">", "- >"),
            ("", "x", "x"),
        ]
        for a, b, want in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(tree.glue(a, b, True), want)
                self.assertEqual(tree.glue(a, b, False),
                                 a + " " + b if a else b)


def _fragments_def():
    """`struct S<T> { a: Vec<u8>, b: [u8; 1 + 2] }` with `Vec<u8>` behind a
    `ty` fragment whose `u8` comes from a second level, and `1 + 2` behind
    an `expr` one."""
    inner = seq("u8", cat="type")
    vec = seq("Vec", "<", frag("ty", inner), ">", cat="type", tight=True)
    expr = seq("1", "+", "2", cat="expr")
    fields = lst([seq("a", ":", frag("ty", vec)),
                  seq("b", ":", "[", "u8", ";", frag("expr", expr), "]")])
    return seq(lst([tree.DERIVE], sep="", keep=(0,)), "struct", "S", "{",
               fields, "}")


class Render(unittest.TestCase):
    def test_plain_definition_is_its_text(self):
        root = seq(lst([tree.DERIVE], sep="", keep=(0,)), "struct", "S",
                   ";")
        self.assertEqual(tree.render(root, "#[d]"), "#[d] struct S ;")

    def test_fragments_make_one_macro_level_each(self):
        text = tree.render(_fragments_def(), "#[d]")
        lines = text.split("\n")
        self.assertEqual(len(lines), 3)
        self.assertTrue(lines[0].startswith(
            "macro_rules! m0 { ($f0:ty, $f2:expr) => { #[d] struct S {"))
        self.assertIn("a : $f0", lines[0])
        self.assertIn("$f2", lines[0])
        self.assertEqual(lines[1],
                         "macro_rules! m1 { ($f1:ty) => { m0!(Vec<$f1>, "
                         "1 + 2); }; }")
        self.assertEqual(lines[2], "m1!(u8);")

    def test_flat_text_writes_each_fragment_in_place(self):
        self.assertEqual(tree.flat_text(_fragments_def(), "#[d]"),
                         "#[d] struct S { a : Vec<u8> , b : [ u8 ; 1 + 2 ] }")
        plain = seq(lst([tree.DERIVE], sep="", keep=(0,)), "struct", "S",
                    ";")
        self.assertIsNone(tree.flat_text(plain, "#[d]"))


class Verdicts(unittest.TestCase):
    @staticmethod
    def diag(message, note=None, code=None, span=None):
        """A diagnostic; `span` is the text it points at."""
        d = {"message": message, "spans": [], "children": [],
             "code": {"code": code} if code else None}
        if span:
            d["spans"].append({"is_primary": True, "text": [{
                "text": span, "highlight_start": 1,
                "highlight_end": len(span) + 1}]})
        if note:
            d["children"].append({"message": "message: " + note,
                                  "spans": []})
        return d

    def items(self, n):
        return "mod d0 {\n" + "    const _DERIVE_x: () = {};\n" * n + "}"

    def test_notes_keep_rustc_s_own_checks(self):
        notes = []
        diags = [self.diag("nested `impl Trait` is not allowed"),
                 self.diag("x is unstable", code="E0658")]
        self.assertIsNone(oracle.judge(diags, "", notes))
        self.assertEqual(notes, ["nested `impl Trait` is not allowed",
                                 "x is unstable"])

    def test_table(self):
        panic = "proc-macro derive panicked"
        d = self.diag
        cases = [
            ("all items", [], self.items(5), None),
            ("an item is missing", [], self.items(4),
             "4 items for 5 derives"),
            ("pretty printer splits the line", [],
             "const\n    _DERIVE_x: () = {};\n" * 5, None),
            ("a stop", [d(panic, "deriving this trait only works with a "
                          "single type parameter")], "", None),
            ("a stop with its argument",
             [d(panic, "Expected has_interner argument: Error(\"x\")")], "",
             None),
            ("another panic", [d(panic, "index out of bounds")], "",
             "derive panicked: index out of bounds"),
            ("a union", [d("unexpected unsupported untagged union")], "",
             None),
            ("a syntax error", [d("expected `,` or `>`")], "",
             "expected `,` or `>`"),
            ("output that does not parse",
             [d("expected type, found `1`"),
              d(oracle.UNPARSABLE, span="tolvar_derive::HasInterner")], "",
             "output of HasInterner does not parse"),
            ("a gate on the output", [d("x is unstable", code="E0658")],
             self.items(5), None),
            ("rustc's check of output that parsed",
             [d("nested `impl Trait` is not allowed")], "", None),
            ("an error of the core",
             [d("unexpected end of input, expected `|`")], "",
             "unexpected end of input, expected `|`"),
            ("an error of the core with a comma",
             [d("expected `where`, `{`, `(` or `;`")], "",
             "expected `where`, `{`, `(` or `;`"),
            ("rustc's parse error on the output",
             [d("expected a path on the left-hand side of `+`"),
              d(oracle.UNPARSABLE, span="tolvar_derive::Zip")], "",
             "output of Zip does not parse"),
            ("no trait bound of a non-type argument",
             [d(panic, oracle.PATH_STOP + "Error(\"expected type\")")],
             "", None),
            ("no trait bound of a type argument",
             [d(panic, oracle.PATH_STOP + "Error(\"x\")")],
             "const _DERIVE_tolvar_ir_interner_HasInterner_FOR_S: () = {};",
             "derive panicked on a type argument: " + oracle.PATH_STOP +
             "Error(\"x\")"),
        ]
        for name, diags, expanded, want in cases:
            with self.subTest(name):
                self.assertEqual(oracle.judge(diags, expanded), want)

    def test_output_that_the_interner_argument_breaks(self):
        d = self.diag
        visit = d(oracle.UNPARSABLE, span="tolvar_derive::Visit")
        cases = [
            ("an argument that is no type",
             [d("expected type, found keyword `if`", span="if"), visit],
             ["if let y = 1 1"], None),
            ("a type that cannot stand before `: 'i`",
             [d("expected type, found lifetime",
                span="tolvar_derive::Visit"), visit],
             ["&mut fn()"], None),
            ("rustc's error worded like the core's, at no text",
             [d("expected `:` followed by trait or lifetime", span=""),
              d("expected one of `(`, `::`, `;`, found `,`", span=","),
              visit],
             ["<u8>::x, u8"], None),
            ("the live argument after one a false cfg_attr removes",
             [d("expected `mut` or `const` keyword in raw pointer type",
                span="*"), visit],
             ["", "* 1"], None),
            ("a keyword is no path",
             [d("expected type, found keyword `true`", span="true"), visit],
             [" true "], None),
            ("a plain path is never to blame",
             [d("expected type, found lifetime",
                span="tolvar_derive::Visit"), visit],
             ["::x::Arena"], "output of Visit does not parse"),
            ("an error in the definition is no argument's",
             [d("expected type, found `1`", span="N + 1"), visit],
             ["&mut fn()"], "output of Visit does not parse"),
            ("no argument", [d("expected type", span="u8"), visit],
             [], "output of Visit does not parse"),
        ]
        for name, diags, arguments, want in cases:
            with self.subTest(name):
                self.assertEqual(
                    oracle.judge(diags, "", arguments=arguments), want)

    def test_interner_arguments(self):
        cases = [
            ("#[has_interner(Vec<(u8, [u16; 2])>)] struct S;",
             ["Vec<(u8, [u16; 2])>"]),
            ("#[has_interner { a }] struct S;", [" a "]),
            ("#[has_interner()] struct S;", [""]),
            ("#[cfg_attr(any(), has_interner())] #[has_interner[A, X]] "
             "struct S;", ["", "A, X"]),
            ("struct S<T: HasInterner>(T);", []),
        ]
        for text, want in cases:
            self.assertEqual(oracle.interner_arguments(text), want)


class Edits(unittest.TestCase):
    def test_kept_items_and_floors_hold(self):
        root = seq(lst([tree.DERIVE, "#[a]"], sep="", keep=(0,)),
                   lst(["x", "y"], sep="+", lo=1))
        drops = [e for e in tree.edits(root) if e[1] == "drop"]
        texts = sorted(tree.Printer({}).text(tree.apply_edit(root, e))
                       for e in drops)
        self.assertEqual(texts, sorted([
            tree.DERIVE + " x + y", tree.DERIVE + " #[a] y",
            tree.DERIVE + " #[a] x"]))

    def test_edits_leave_the_tree_alone(self):
        root = grammar.definition("7/7")
        before = tree.render(root, "#[d]")
        for e in tree.edits(root)[:50]:
            tree.apply_edit(root, e)
        self.assertEqual(tree.render(root, "#[d]"), before)

    def test_hoist_keeps_a_part_of_the_same_kind(self):
        inner = seq("u8", cat="type")
        root = seq("a", ":", seq("Vec", "<", inner, ">", cat="type"))
        hoists = [e for e in tree.edits(root) if e[1] == "hoist"]
        self.assertEqual([tree.Printer({}).text(tree.apply_edit(root, e))
                          for e in hoists], ["a : u8"])


class Generator(unittest.TestCase):
    def test_definitions_are_balanced_and_reproducible(self):
        pairs = {"(": ")", "[": "]", "{": "}"}
        for i in range(200):
            seed = "3/%d" % i
            text = tree.render(grammar.definition(seed), "#[d]")
            with self.subTest(seed=seed):
                self.assertEqual(
                    text, tree.render(grammar.definition(seed), "#[d]"))
                self.assertEqual(text.count("#[d]"), 1)
                stack = []
                for c in _outside_literals(text):
                    if c in pairs:
                        stack.append(pairs[c])
                    elif c in ")]}":
                        self.assertEqual(stack.pop(), c)
                self.assertEqual(stack, [])


def _outside_literals(text):
    """The characters of `text` outside string, char and byte literals and
    doc comments."""
    i = 0
    while i < len(text):
        c = text[i]
        if text.startswith("///", i):
            i = text.index("\n", i)
        elif text.startswith("/**", i):
            i = text.index("*/", i) + 2
        elif c == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == "\\" else 1
            i += 1
        elif c == "'" and i + 2 < len(text) and (
                text[i + 2] == "'" or text[i + 1] == "\\"):
            i = text.index("'", i + 2) + 1
        else:
            yield c
            i += 1


@unittest.skipIf(shutil.which(os.environ.get("RUSTC", "rustc")) is None,
                 "needs rustc")
class WithRustc(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        rustc = os.environ.get("RUSTC", "rustc")
        lib = oracle.build_null(rustc, os.path.join(HERE, "null_derives.rs"),
                                cls.dir)
        cls.tc = oracle.Toolchain(lib, lib, os.path.join(cls.dir, "b"),
                                  rustc)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def test_clean_drops_exactly_what_rustc_refuses(self):
        texts = [
            oracle.DERIVE_LINE + " struct A { a: u8 }",
            oracle.DERIVE_LINE + " struct B { a: u8 u8 }",
            oracle.DERIVE_LINE + " struct C<T> where T: { a: Nowhere<T> }",
            oracle.DERIVE_LINE + " struct D { a: [u8; 1 +] }",
            tree.render(_fragments_def(), oracle.DERIVE_LINE),
        ]
        self.assertEqual(oracle.clean(self.tc, texts, "t"), [0, 2, 4])

    def test_most_generated_definitions_are_valid(self):
        texts = [tree.render(grammar.definition("5/%d" % i),
                             oracle.DERIVE_LINE) for i in range(100)]
        alive = oracle.clean(self.tc, texts, "g")
        self.assertGreater(len(alive), 60)

    def test_null_derives_give_no_items(self):
        text = oracle.DERIVE_LINE + " #[has_interner(X)] struct A;"
        got = oracle.expand(self.tc, [text], self.tc.null_lib, "e")
        self.assertEqual(got.by_mod, {})
        self.assertEqual(oracle.judge([], got.expanded[0]),
                         "0 items for 5 derives")


if __name__ == "__main__":
    unittest.main()
