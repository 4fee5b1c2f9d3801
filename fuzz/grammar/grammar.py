"""Random definitions over the whole input grammar of a derive.

`definition(seed)` builds one definition as a tree (see tree.py) from its own
seed, so any definition of a run can be rebuilt alone. Most definitions name
their interner in a way the derives accept; the rest are meant to meet the
derives' own stops. Nesting stays shallow: deep input is no topic here.
"""

import random

from tree import DERIVE, frag, lst, seq

TYPE_NAMES = [
    "A", "B", "X", "Foo", "Vec", "Option", "Box", "PhantomData", "String",
    "u8", "i32", "usize", "bool", "str", "Ty", "Größe", "Ωmega", "r#Type",
    "r#dyn", "r#union", "Self_",
]
TRAIT_NAMES = [
    "Tr", "Copy", "Clone", "Send", "Sync", "Debug", "Iterator", "Fn", "FnMut",
    "FnOnce", "Into", "AsRef", "Sized", "Trait", "Δelta", "r#Tr",
]
FIELD_NAMES = [
    "a", "b", "c", "value", "next", "r#type", "r#fn", "r#match", "r#async",
    "r#await", "r#dyn", "r#try", "r#gen", "r#union", "länge", "名前", "_x",
    "__y", "ǅemo", "union", "auto", "default", "macro_rules",
]
VARIANT_NAMES = [
    "V", "W", "Unit", "Tuple", "Named", "r#Self_", "r#Enum", "Ärger",
    "r#match", "Z0", "_Q",
]
ITEM_NAMES = ["S", "E", "Def", "r#Item", "Größe", "r#match", "Ty_", "名前"]
PARAM_NAMES = ["T", "U", "V", "I", "r#T", "Ö", "K2"]
CONST_NAMES = ["N", "M", "LEN", "r#C"]
LIFETIMES = ["'a", "'b", "'c", "'x", "'λ", "'r#a"]
ASSOC_NAMES = ["Item", "Output", "A", "Target", "r#type", "Ass"]
VALUE_NAMES = ["x", "y", "N", "K", "CONST", "r#in", "größe"]
INTS = [
    "0", "1", "2", "7", "255", "1_000", "0x1F", "0o17", "0b1010", "1u8",
    "2usize", "3i32", "10_u64", "0xffi64", "1i128",
]
LITERALS = INTS + [
    "1.5", "2e3", "1.0f64", "'c'", "'\\n'", "b'x'", "\"s\"", "b\"bytes\"",
    "c\"cstr\"", "r\"raw\"", "r#\"raw\"#", "true", "false", "'\\u{1F600}'",
]
BINOPS = [
    "*", "/", "%", "+", "-", "<<", ">>", "&", "^", "|", "==", "!=", "<", ">",
    "<=", ">=", "&&", "||",
]
PUNCTS = [
    "+", "-", "*", "/", "%", "^", "!", "&", "|", "&&", "||", "<<", ">>", "+=",
    "=", "==", "!=", ">", "<", ">=", "<=", "@", ".", "..", "...", "..=", ",",
    ";", ":", "::", "->", "=>", "#", "?", "~",
]
ABIS = ['"C"', '"Rust"', '"system"', '"C-unwind"', ""]


class Gen:
    def __init__(self, rng):
        self.r = rng
        self.lifetimes = []  # declared on the item, to be used in types
        self.types = []  # declared type parameters
        self.consts = []

    # --- helpers ---------------------------------------------------------

    def p(self, prob):
        return self.r.random() < prob

    def pick(self, seq_):
        return self.r.choice(seq_)

    def weighted(self, table):
        total = sum(w for w, _ in table)
        x = self.r.random() * total
        for w, f in table:
            x -= w
            if x < 0:
                return f()
        return table[-1][1]()

    def count(self, *weights):
        return self.r.choices(range(len(weights)), weights)[0]

    def tight(self):
        return self.p(0.3)

    def trail(self):
        return self.p(0.3)

    # --- names -----------------------------------------------------------

    def ident(self, pool):
        return seq(self.pick(pool), cat="ident")

    def lifetime(self):
        pool = self.lifetimes + ["'static", "'_"] if self.lifetimes else \
            LIFETIMES + ["'static", "'_"]
        return seq(self.pick(pool), cat="lifetime")

    def type_name(self):
        if self.types and self.p(0.4):
            return self.pick(self.types)
        return self.pick(TYPE_NAMES)

    # --- token trees (attribute and macro arguments) ---------------------

    def tokens(self, d, n=None):
        n = self.count(2, 4, 4, 3, 2) if n is None else n
        return lst([self.token_tree(d) for _ in range(n)], sep="",
                   tight=self.tight())

    def token_tree(self, d):
        if d > 0 and self.p(0.25):
            return self.group(d - 1)
        return self.weighted([
            (4, lambda: self.pick(TYPE_NAMES + FIELD_NAMES + ["dyn", "as"])),
            (3, lambda: self.pick(PUNCTS)),
            (2, lambda: self.pick(LITERALS)),
            (1, lambda: self.pick(LIFETIMES + ["'static"])),
            (1, lambda: self.ty(min(d, 2))),
        ])

    def group(self, d):
        open_, close = self.pick(["()", "[]", "{}"])
        return seq(open_, self.tokens(d), close, cat="tt")

    # --- attributes ------------------------------------------------------

    def attr(self, d, on_item=False):
        """An outer attribute. On the item itself, no `has_interner` but the
        one `item` adds: the derives read the first they find."""
        def outer(meta):
            return seq("#", "[", meta, "]", tight=self.tight())

        def helper():
            return seq("has_interner", self.group(d), tight=self.tight())

        def cfg_attr():
            pred = self.pick(["all()", "not(any())", "all(not(any()), all())"])
            return seq("cfg_attr", "(", pred, ",",
                       lst([self.simple_meta() for _ in range(
                           1 + self.count(3, 1))], trail=self.trail()),
                       ")", cat="meta")

        return self.weighted([
            (4, lambda: outer(self.simple_meta())),
            (0 if on_item else 2, lambda: outer(seq(helper(), cat="meta"))),
            (1, lambda: outer(cfg_attr())),
            (1, lambda: outer(seq(
                "cfg_attr", "(", "any()", ",", helper(), ")", cat="meta"))),
            (1, lambda: seq("/// doc " + self.pick(["text", "`x`", "λ"]) +
                            "\n")),
            (1, lambda: seq("/** block doc */")),
            # `cfg(any())` takes the part away: never on the item itself.
            (1, lambda: outer(seq("cfg", "(", self.pick(
                ["all()", "not(any())"] + ([] if on_item else ["any()"])),
                ")", cat="meta"))),
            (1 if on_item else 0, lambda: outer(seq(
                "repr", "(", self.pick(["C", "u8", "i32", "C, u8",
                                        "transparent", "align(8)"]), ")",
                cat="meta"))),
            (1, lambda: outer(seq(
                "rustfmt", "::", "skip", cat="meta"))),
            (1, lambda: outer(seq(
                "clippy", "::", self.pick(["all", "some_lint"]),
                self.group(d), cat="meta"))),
        ])

    def simple_meta(self):
        return seq(self.pick([
            "allow(dead_code)", "allow(unused, clippy::all)",
            "doc = \"text\"", "doc(hidden)", "deprecated", "must_use",
            "doc = concat!(\"a\", \"b\")", "allow(non_camel_case_types)",
            "deny(unsafe_code)", "warn(missing_docs)",
        ]), cat="meta")

    def attrs(self, d, weights=(6, 3, 1, 1), on_item=False):
        return lst([self.attr(d, on_item)
                    for _ in range(self.count(*weights))], sep="")

    # --- visibility ------------------------------------------------------

    def vis(self):
        v = self.weighted([
            (5, lambda: ""),
            (4, lambda: "pub"),
            (2, lambda: "pub(crate)"),
            (1, lambda: "pub(self)"),
            (1, lambda: "pub(super)"),
            (1, lambda: "pub(in crate)"),
            (1, lambda: "pub(in super)"),
            (1, lambda: "pub(in self)"),
            (1, lambda: "pub ( in crate :: dn )"),
        ])
        return seq(v, cat="vis")

    # --- paths -----------------------------------------------------------

    def path(self, d, style="type", last=None):
        """A path; `style` is "type", "expr" (turbofish only) or "bound"."""
        parts = []
        lead = self.weighted([
            (12, lambda: None),
            (2, lambda: "::"),
            (1, lambda: "crate ::"),
            (1, lambda: "self ::"),
            (1, lambda: "super ::"),
            (1 if style != "bound" else 0, lambda: "Self ::"),
        ])
        if lead:
            parts.append(seq(lead, cat="lead"))
        segs = []
        n = 1 + self.count(6, 3, 1)
        for i in range(n):
            final = i == n - 1
            if final and last is not None:
                name = last
            elif style == "bound" and final:
                name = self.pick(TRAIT_NAMES)
            else:
                name = self.type_name() if final else self.pick(
                    ["core", "std", "a", "r#mod", "m", "Vec", "Tr"])
            seg = [self.ident([name])]
            if d > 0 and self.p(0.35 if final else 0.1):
                if style == "bound" and final and name.startswith("Fn") \
                        or self.p(0.05):
                    seg.append(self.paren_args(d - 1))
                else:
                    seg.append(self.generic_args(d - 1, style))
            segs.append(seq(*seg, tight=self.tight()))
        t = self.tight()
        parts.append(lst(segs, sep="::", lo=1, tight=t))
        return seq(*parts, cat="path", tight=t)

    def paren_args(self, d):
        args = lst([self.ty(d) for _ in range(self.count(2, 3, 2))],
                   trail=self.trail())
        ret = None
        if self.p(0.5):
            ret = seq("->", self.ty(d, False))
        return seq("(", args, ")", ret, tight=self.tight())

    def generic_args(self, d, style="type"):
        n = self.count(1, 5, 3, 1)
        args = [self.generic_arg(d) for _ in range(n)]
        # Lifetimes, then types and constants, then bindings, mostly.
        if self.p(0.95):
            args.sort(key=lambda a: 0 if a.cat == "lifetime" else
                      2 if a.cat is None else 1)
        open_ = "::<" if style == "expr" or self.p(0.05) else "<"
        return seq(open_, lst(args, trail=self.trail()), ">",
                   tight=self.tight())

    def generic_arg(self, d):
        return self.weighted([
            (12, lambda: seq(self.ty(d), cat="genarg")),
            (2, self.lifetime),
            (3, self.const_arg),
            (2, lambda: seq(self.ident(ASSOC_NAMES), "=", self.ty(d),
                            tight=self.tight())),
            (2, lambda: seq(self.ident(ASSOC_NAMES), ":",
                            self.bounds(d, allow_empty=False),
                            tight=self.tight())),
            (1, lambda: seq(self.ident(ASSOC_NAMES),
                            self.generic_args(max(d - 1, 0)),
                            self.pick(["=", ":"]),
                            self.ty(d) if self.p(0.5) else self.bounds(
                                d, allow_empty=False),
                            tight=self.tight())),
            (1, lambda: seq(self.bare_object(d), cat="genarg")),
        ])

    def const_arg(self):
        return self.weighted([
            (3, lambda: seq(self.pick(INTS + ["true", "'c'"]),
                            cat="constarg")),
            (3, lambda: seq("-", self.pick(INTS[:6] + ["1i8", "128i16"]),
                            cat="constarg", tight=self.tight())),
            (3, lambda: seq("{", self.expr(2), "}", cat="constarg",
                            tight=self.tight())),
            (1, lambda: seq(self.pick(self.consts or CONST_NAMES),
                            cat="constarg")),
        ])

    # --- bounds ----------------------------------------------------------

    def for_binder(self, d):
        params = []
        for _ in range(self.count(2, 4, 2)):
            a = self.attrs(d, (6, 2)) if self.p(0.3) else None
            params.append(seq(a, self.pick(LIFETIMES)))
        return seq("for", "<", lst(params, trail=self.trail()), ">",
                   tight=self.tight())

    def trait_bound(self, d, plain=False):
        parts = []
        if not plain and self.p(0.15):
            parts.append(self.for_binder(d))
        elif not plain and self.p(0.08):
            parts.append("?")
        parts.append(self.path(d, "bound"))
        b = seq(*parts, tight=self.tight())
        if not plain and self.p(0.1):
            b = seq("(", b, ")", tight=self.tight())
        return seq(b, cat="bound")

    def bounds(self, d, allow_empty=True, impl=False, trait_first=False):
        n = self.count(1 if allow_empty else 0, 6, 3, 1)
        items = []
        if trait_first:
            items.append(self.trait_bound(d))
            n -= 1
        for _ in range(n):
            items.append(self.weighted([
                (8, lambda: self.trait_bound(d)),
                (2, self.lifetime),
                (1, lambda: seq("?", "Sized", cat="bound",
                                tight=self.tight())),
                (1 if impl else 0, lambda: seq(
                    "use", "<", lst([self.lifetime()
                                     for _ in range(self.count(1, 2))]),
                    ">", tight=self.tight())),
            ]))
        return lst(items, sep="+", trail=self.p(0.05) and n > 0,
                   tight=self.tight())

    # --- types -----------------------------------------------------------

    def ty(self, d, plus=True):
        """A type; with `plus` false, one that a `+` may follow, as after
        `&` or `->` (a trait object of several bounds gets parentheses)."""
        t = self._ty(d)
        if not plus and t.kids and t.kids[0] in ("dyn", "impl") or \
                not plus and t.kind == "list":
            t = seq("(", t, ")", cat="type", tight=self.tight())
        return t

    def _ty(self, d):
        if d <= 0:
            return self.leaf_type()
        return self.weighted([
            (30, lambda: seq(self.path(d), cat="type")),
            (5, lambda: self.qualified(d, "type")),
            (8, lambda: self.reference(d)),
            (3, lambda: seq("*", self.pick(["const", "mut"]),
                            self.ty(d - 1, False), cat="type",
                            tight=self.tight())),
            (3, lambda: seq("[", self.ty(d - 1), "]", cat="type",
                            tight=self.tight())),
            (6, lambda: seq("[", self.ty(d - 1), ";", self.expr(d - 1), "]",
                            cat="type", tight=self.tight())),
            (6, lambda: self.tuple(d)),
            (5, lambda: self.fn_ptr(d)),
            (6, lambda: self.dyn_object(d)),
            (2, lambda: seq(self.bare_object(d), cat="type")),
            (3, lambda: seq("impl", self.bounds(d - 1, allow_empty=False,
                                                impl=True, trait_first=True),
                            cat="type", tight=self.tight())),
            (3, lambda: self.macro_call("tm", d)),
            (3, self.leaf_type),
        ])

    def leaf_type(self):
        return seq(self.weighted([
            (10, self.type_name),
            (1, lambda: "()"),
            (1, lambda: "Self"),
            (1, lambda: "_"),
            (1, lambda: "!"),
        ]), cat="type")

    def qualified(self, d, style):
        inner = self.ty(d - 1)
        if self.p(0.75):
            inner = seq(inner, "as", self.path(d - 1, "bound"))
        rest = [self.ident(ASSOC_NAMES)]
        if self.p(0.2):
            rest += ["::", self.ident(ASSOC_NAMES)]
        if self.p(0.15):
            rest.append(self.generic_args(d - 1, style))
        return seq("<", inner, ">", "::", *rest,
                   cat="type" if style == "type" else "expr",
                   tight=self.tight())

    def reference(self, d):
        parts = ["&"]
        if self.p(0.1):
            parts = ["&&"]
        if self.p(0.4):
            parts.append(self.lifetime())
        if self.p(0.3):
            parts.append("mut")
        parts.append(self.ty(d - 1, False))
        return seq(*parts, cat="type", tight=self.tight())

    def tuple(self, d):
        n = self.count(1, 2, 3, 2)
        items = [self.ty(d - 1) for _ in range(n)]
        trail = n == 1 and self.p(0.7) or n > 1 and self.trail()
        return seq("(", lst(items, trail=trail), ")", cat="type",
                   tight=self.tight())

    def fn_ptr(self, d):
        parts = []
        if self.p(0.2):
            parts.append(self.for_binder(d))
        if self.p(0.3):
            parts.append("unsafe")
        if self.p(0.3):
            parts.append("extern")
            abi = self.pick(ABIS)
            if abi:
                parts.append(abi)
        parts.append("fn")
        params = []
        for _ in range(self.count(2, 3, 2, 1)):
            a = self.attrs(d, (6, 2)) if self.p(0.15) else None
            name = None
            if self.p(0.3):
                name = seq(self.pick(["x", "_", "r#in", "länge"]), ":")
            params.append(seq(a, name, self.ty(d - 1), tight=self.tight()))
        if self.p(0.1):
            params.append(seq(self.pick(["", "_:", "rest:"]), "..."))
        parts += ["(", lst(params, trail=self.trail()), ")"]
        if self.p(0.5):
            parts += ["->", self.ty(d - 1, False)]
        return seq(*parts, cat="type", tight=self.tight())

    def dyn_object(self, d):
        return seq("dyn", self.bounds(d - 1, allow_empty=False,
                                      trait_first=True),
                   cat="type", tight=self.tight())

    def bare_object(self, d):
        """A trait object without `dyn`: a bound list of more than one."""
        first = self.trait_bound(max(d - 1, 0), plain=True)
        more = [self.weighted([(3, lambda: self.trait_bound(max(d - 1, 0))),
                               (1, self.lifetime)])
                for _ in range(1 + self.count(3, 1))]
        return lst([first] + more, sep="+", lo=1, tight=self.tight())

    def macro_call(self, name, d):
        open_, close = self.pick(["()", "[]", "{}"])
        path = self.pick([name, name, "crate::" + name, "self::" + name,
                          "::core::stringify"]) if name == "em" else \
            self.pick([name, name, "crate::" + name])
        return seq(path, "!", open_,
                   self.tokens(max(d - 1, 0)) if self.p(0.7) else "", close,
                   cat="type" if name == "tm" else "expr",
                   tight=self.tight())

    # --- expressions -----------------------------------------------------

    def expr(self, d):
        if d <= 0:
            return self.atom()
        return self.weighted([
            (10, self.atom),
            (10, lambda: self.binary(d)),
            (3, lambda: seq(self.pick(["-", "!", "*", "&", "&mut",
                                       "& raw const", "--", "!-"]),
                            self.expr(d - 1), cat="expr",
                            tight=self.tight())),
            (3, lambda: seq(self.expr(d - 1), "as", self.ty(1, False),
                            cat="expr", tight=self.tight())),
            (3, lambda: seq(self.path(d - 1, "expr"), cat="expr")),
            (2, lambda: self.qualified(d, "expr")),
            (4, lambda: self.postfix(d)),
            (3, lambda: self.block(d)),
            (2, lambda: self.if_expr(d)),
            (2, lambda: self.match_expr(d)),
            (2, lambda: self.loop_expr(d)),
            (3, lambda: self.closure(d)),
            (2, lambda: seq("const", self.block(d - 1, True), cat="expr")),
            (2, lambda: self.macro_call("em", d)),
            (2, lambda: self.range(d)),
            (2, lambda: seq("(", self.expr(d - 1), ")", cat="expr",
                            tight=self.tight())),
            (2, lambda: self.compound(d)),
        ])

    def atom(self):
        return seq(self.weighted([
            (6, lambda: self.pick(LITERALS)),
            (3, lambda: self.pick(self.consts + VALUE_NAMES)),
            (1, lambda: "Self::K"),
        ]), cat="expr")

    def binary(self, d):
        return seq(self.expr(d - 1), self.pick(BINOPS), self.expr(d - 1),
                   cat="expr", tight=self.p(0.45))

    def postfix(self, d):
        base = self.expr(d - 1)
        op = self.weighted([
            (3, lambda: seq(".", self.pick(["f", "len", "0", "1", "r#type"]))),
            (3, lambda: seq(".", self.pick(["max", "wrapping_add", "into"]),
                            self.generic_args(0, "expr") if self.p(0.2)
                            else None,
                            "(", self.expr_list(d - 1), ")")),
            (2, lambda: seq("[", self.expr(d - 1), "]")),
            (2, lambda: seq("(", self.expr_list(d - 1), ")")),
            (1, lambda: seq("?")),
            (1, lambda: seq(".", "await")),
        ])
        return seq(base, op, cat="expr", tight=self.tight())

    def expr_list(self, d):
        return lst([self.expr(d) for _ in range(self.count(2, 3, 2))],
                   trail=self.trail())

    def compound(self, d):
        return self.weighted([
            (2, lambda: seq("(", lst([self.expr(d - 1)
                                      for _ in range(self.count(1, 2, 2))],
                                     trail=self.p(0.5)), ")", cat="expr")),
            (2, lambda: seq("[", self.expr_list(d - 1), "]", cat="expr")),
            (2, lambda: seq("[", self.expr(d - 1), ";", self.expr(d - 1), "]",
                            cat="expr", tight=self.tight())),
            (2, lambda: seq(self.path(0, "expr"), "{", lst(
                [seq(self.pick(["a", "b", "0"]), ":", self.expr(d - 1))
                 for _ in range(self.count(1, 2, 1))], trail=self.trail()),
                self.pick(["", ", ..Default::default()"]), "}", cat="expr",
                tight=self.tight())),
        ])

    def block(self, d, plain=False):
        """A block; one that is not `plain` may have a label or be `unsafe`
        or `async`."""
        stmts = [self.stmt(d - 1) for _ in range(self.count(4, 3, 1))]
        tail = self.expr(d - 1) if self.p(0.85) else None
        label = None
        lead = ""
        if not plain and self.p(0.1):
            label = seq("'blk", ":")
        elif not plain:
            lead = self.pick(["", "", "", "unsafe", "async", "async move"])
        return seq(label, lead or None, "{", lst(stmts, sep=""), tail, "}",
                   cat="expr", tight=self.tight())

    def stmt(self, d):
        return self.weighted([
            (3, lambda: seq("let", self.pat(d),
                            seq(":", self.ty(1)) if self.p(0.4) else None,
                            "=", self.expr(d), ";", tight=self.tight())),
            (1, lambda: seq("let", self.pat(d), "=", self.expr(d), "else",
                            "{", "loop", "{", "}", "}", ";")),
            (2, lambda: seq(self.expr(d), ";", tight=self.tight())),
            (1, lambda: seq("fn", "f", "(", ")", "->", self.ty(1), "{",
                            self.expr(d), "}")),
            (1, lambda: seq(self.pick(["struct S;", "enum E {}",
                                       "type T = u8;", "use a::b;"]))),
            (1, lambda: seq("const", "C", ":", self.ty(1), "=", self.expr(d),
                            ";")),
            (1, lambda: seq(";")),
            (1, lambda: seq(self.macro_call("em", d), ";")),
            (1, lambda: seq("x", self.pick(["=", "+=", ">>=", "|="]),
                            self.expr(d), ";", tight=self.tight())),
        ])

    def if_expr(self, d):
        cond = self.expr(d - 1)
        if self.p(0.3):
            cond = seq("let", self.pat(d - 1), "=", self.expr(d - 1))
        parts = ["if", cond, self.block(d - 1, True)]
        if self.p(0.7):
            parts += ["else", self.if_expr(d - 1) if d > 1 and self.p(0.3)
                      else self.block(d - 1, True)]
        return seq(*parts, cat="expr", tight=self.tight())

    def match_expr(self, d):
        arms = []
        for _ in range(self.count(1, 3, 2)):
            guard = seq("if", self.expr(d - 1)) if self.p(0.2) else None
            body = self.expr(d - 1)
            arms.append(seq(self.pat(d - 1), guard, "=>", body))
        return seq("match", self.expr(d - 1), "{",
                   lst(arms, trail=self.trail()), "}", cat="expr",
                   tight=self.tight())

    def loop_expr(self, d):
        return self.weighted([
            (2, lambda: seq("loop", "{", "break", self.expr(d - 1), "}",
                            cat="expr")),
            (1, lambda: seq("'l", ":", "loop", "{", "break", "'l",
                            self.expr(d - 1), "}", cat="expr")),
            (1, lambda: seq("while", self.expr(d - 1), "{", "}", cat="expr")),
            (1, lambda: seq("for", self.pat(d - 1), "in", self.expr(d - 1),
                            "{", "}", cat="expr")),
        ])

    def closure(self, d):
        params = []
        for _ in range(self.count(2, 3, 2)):
            params.append(seq(self.pat(d - 1),
                              seq(":", self.ty(1)) if self.p(0.3) else None))
        lead = self.pick(["", "", "move", "async", "async move"])
        if self.p(0.3):
            body = seq("->", self.ty(1), self.block(d - 1, True))
        else:
            body = self.expr(d - 1)
        return seq(lead or None, "|", lst(params, trail=self.p(0.1)), "|",
                   body, cat="expr", tight=self.tight())

    def range(self, d):
        return self.weighted([
            (2, lambda: seq(self.expr(d - 1), "..", self.expr(d - 1))),
            (1, lambda: seq("..", self.expr(d - 1))),
            (1, lambda: seq(self.expr(d - 1), "..")),
            (1, lambda: seq("..")),
            (1, lambda: seq(self.expr(d - 1), "..=", self.expr(d - 1))),
        ])

    def pat(self, d):
        if d <= 0:
            return seq(self.pick(["_", "x", "y", "1", "ref x", "mut y"]),
                       cat="pat")
        return seq(self.weighted([
            (4, lambda: self.pick(["_", "x", "1", "'c'", "-1", "true",
                                   "ref mut x", "N"])),
            (1, lambda: seq("1", "..=", "5")),
            (1, lambda: seq("(", lst([self.pat(d - 1) for _ in range(2)]),
                            ")")),
            (1, lambda: seq("[", self.pat(d - 1), ",", "..", "]")),
            (1, lambda: seq(self.path(0, "expr"), "(", self.pat(d - 1), ")")),
            (1, lambda: seq(self.path(0, "expr"), "{", "a", ":",
                            self.pat(d - 1), ",", "..", "}")),
            (1, lambda: seq(self.pat(d - 1), "|", self.pat(d - 1))),
            (1, lambda: seq("x", "@", self.pat(d - 1))),
            (1, lambda: seq("&", self.pat(d - 1))),
        ]), cat="pat", tight=self.tight())

    # --- generics --------------------------------------------------------

    def lifetime_param(self, d, name):
        parts = []
        if self.p(0.1):
            parts.append(self.attrs(d, (0, 3, 1)))
        parts.append(name)
        if self.p(0.25):
            others = [x for x in self.lifetimes if x != name] + ["'static"]
            parts += [":", lst([seq(self.pick(others), cat="lifetime")
                                for _ in range(self.count(1, 3, 1))],
                               sep="+", trail=self.p(0.1))]
        return seq(*parts, tight=self.tight())

    def type_param(self, d, name, bound=None, default=False):
        parts = []
        if self.p(0.1):
            parts.append(self.attrs(d, (0, 3, 1)))
        parts.append(self.ident([name]))
        if bound is not None:
            parts += [":", bound]
        elif self.p(0.4):
            parts += [":", self.bounds(d)]
        if default:
            parts += ["=", self.ty(d)]
        return seq(*parts, tight=self.tight())

    def const_param(self, d, name, default=False):
        parts = []
        if self.p(0.1):
            parts.append(self.attrs(d, (0, 3, 1)))
        parts += ["const", self.ident([name]), ":",
                  self.pick(["usize", "u8", "i32", "bool", "char", "i64"])]
        if default:
            parts += ["=", self.const_arg()]
        return seq(*parts, tight=self.tight())

    def generics(self, d, shape):
        """Generic parameters for an interner `shape`: "any", "interner"
        (one type parameter bounded by HasInterner or Interner) or a
        count of parameters that meets a stop."""
        params = []
        if shape == "interner":
            name = self.pick(PARAM_NAMES)
            self.types.append(name)
            params.append(self.type_param(d, name, self.interner_bound(d)))
        else:
            n_life = self.count(6, 3, 1) if shape == "any" else 0
            n_rest = self.count(5, 4, 2, 1) if shape == "any" else shape
            self.lifetimes += self.r.sample(LIFETIMES[:5], n_life)
            for name in self.lifetimes:
                params.append(self.lifetime_param(d, name))
            rest = []
            # Defaults stand on the last parameters only.
            plain = n_rest - self.count(6, 2, 1) if self.p(0.25) else n_rest
            for i in range(n_rest):
                default = i >= plain
                if self.p(0.7):
                    name = PARAM_NAMES[i]
                    self.types.append(name)
                    rest.append(lambda n=name, f=default:
                                self.type_param(d, n, default=f))
                else:
                    name = CONST_NAMES[i % len(CONST_NAMES)]
                    self.consts.append(name)
                    rest.append(lambda n=name, f=default:
                                self.const_param(d, n, default=f))
            params += [f() for f in rest]
            if params and self.p(0.03):
                # A lifetime after the others, which rustc sends on.
                params.append(seq("'late"))
        if not params and self.p(0.85):
            return None
        return seq("<", lst(params, trail=self.trail()), ">",
                   cat="generics", tight=self.tight())

    def interner_bound(self, d):
        name = self.pick(["HasInterner", "Interner"])
        path = self.pick([
            name, name, "tolvar_ir::interner::" + name,
            "::tolvar_ir::interner::" + name, "crate::" + name,
        ])
        if name == "HasInterner" and self.p(0.2):
            path = seq(path, "<", "Interner", "=", self.ty(1), ">")
        first = seq(path, cat="bound")
        items = [first]
        for _ in range(self.count(5, 2, 1)):
            items.append(self.trait_bound(d) if self.p(0.8)
                         else self.lifetime())
        self.r.shuffle(items)
        return lst(items, sep="+", lo=1, tight=self.tight())

    def where_clause(self, d):
        preds = []
        for _ in range(self.count(1, 4, 3, 1)):
            preds.append(self.weighted([
                (6, lambda: seq(self.for_binder(d) if self.p(0.2) else None,
                                self.ty(d), ":", self.bounds(d),
                                tight=self.tight(), cat="pred")),
                (1, lambda: seq(self.lifetime(), ":", lst(
                    [self.lifetime() for _ in range(self.count(1, 3, 1))],
                    sep="+"), cat="pred")),
                (1, lambda: seq(self.for_binder(d), self.dyn_object(d), ":",
                                self.bounds(d), cat="pred")),
            ]))
        return seq("where", lst(preds, trail=self.trail()), cat="where",
                   tight=self.tight())

    # --- items -----------------------------------------------------------

    def named_fields(self, d, n=None, vis=True):
        n = self.count(2, 4, 4, 2, 1) if n is None else n
        fields = []
        for _ in range(n):
            fields.append(seq(self.attrs(d, (8, 2, 1)),
                              self.vis() if vis else None,
                              self.ident(FIELD_NAMES), ":", self.ty(d),
                              tight=self.tight()))
        return seq("{", lst(fields, trail=self.p(0.6)), "}",
                   tight=self.tight())

    def tuple_fields(self, d, vis=True):
        fields = []
        for _ in range(self.count(1, 4, 3, 1)):
            fields.append(seq(self.attrs(d, (8, 2, 1)),
                              self.vis() if vis else None,
                              self.ty(d), tight=self.tight()))
        return seq("(", lst(fields, trail=self.trail()), ")",
                   tight=self.tight())

    def variant(self, d):
        parts = [self.attrs(d, (8, 2, 1))]
        if self.p(0.02):
            parts.append(self.vis())
        parts.append(self.ident(VARIANT_NAMES))
        shape = self.count(4, 3, 3)
        if shape == 1:
            parts.append(self.tuple_fields(d, self.p(0.02)) if self.p(0.9)
                         else seq("(", ")"))
        elif shape == 2:
            parts.append(self.named_fields(d, vis=self.p(0.02))
                         if self.p(0.9) else seq("{", "}"))
        if self.p(0.25):
            parts += ["=", self.expr(d + 1)]
        return seq(*parts, tight=self.tight())

    def interner_attr(self, d, good):
        if good:
            arg = self.weighted([
                (6, lambda: seq(self.pick(["X", "I", "Arena", "ChalkIr"]),
                                cat="type")),
                (4, lambda: self.ty(d)),
            ])
        else:
            arg = self.weighted([
                (2, lambda: seq(self.expr(1), cat="attrarg")),
                (1, lambda: seq("", cat="attrarg")),
                (1, lambda: seq(self.ty(1), ",", self.ty(1),
                                cat="attrarg")),
            ])
        delim = "()" if good or self.p(0.6) else self.pick(["[]", "{}"])
        meta = seq("has_interner", delim[0], arg, delim[1], cat="meta",
                   tight=self.tight())
        if self.p(0.05):
            meta = seq("cfg_attr", "(", "all()", ",", meta, ")", cat="meta")
        return seq(seq("#", "[", meta, "]", tight=self.tight()),
                   cat="interner")

    def malformed_interner_attr(self):
        return seq(self.pick([
            "#[has_interner]", "#[has_interner = \"X\"]",
            "#[has_interner = 1]", "#[has_interner::x]",
        ]))

    def item(self, d):
        kind = self.weighted([
            (5, lambda: "named"), (2, lambda: "tuple"), (1, lambda: "unit"),
            (6, lambda: "enum"), (1, lambda: "union"),
        ])
        mode = self.weighted([
            (72, lambda: "attr"), (14, lambda: "interner"),
            (4, lambda: "no params"), (3, lambda: "several params"),
            (2, lambda: "unbounded"), (2, lambda: "bad attr"),
            (2, lambda: "malformed attr"),
        ])
        shape = {"attr": "any", "interner": "interner", "no params": 0,
                 "several params": 2, "unbounded": 1}.get(mode, "any")
        gens = self.generics(d, shape)
        attrs = self.attrs(d, on_item=True).kids
        if mode == "attr":
            attrs.append(self.interner_attr(d, True))
        elif mode == "bad attr":
            attrs.append(self.interner_attr(d, False))
        elif mode == "malformed attr":
            attrs.append(self.malformed_interner_attr())
        self.r.shuffle(attrs)
        # The derive comes before the helper attribute it brings.
        helper = [i for i, a in enumerate(attrs) if a.cat == "interner"]
        last = helper[0] if helper else len(attrs)
        at = 0 if self.p(0.8) else self.r.randrange(last + 1)
        attrs.insert(at, DERIVE)
        where = None
        if self.p(0.25):
            where = self.where_clause(d) if self.p(0.95) else seq("where")
        name = self.ident(ITEM_NAMES)
        head = [lst(attrs, sep="", keep=(at,)), self.vis()]
        if kind in ("named", "tuple", "unit"):
            head += ["struct", name, gens]
            if kind == "named":
                body = [where, self.named_fields(d)]
            elif kind == "tuple":
                body = [self.tuple_fields(d), where, ";"]
            else:
                body = [where, ";"]
        elif kind == "union":
            head += ["union", name, gens]
            body = [where, self.named_fields(d, 1 + self.count(2, 2, 1))]
        else:
            head += ["enum", name, gens]
            variants = [self.variant(d) for _ in range(self.count(1, 3, 3, 2,
                                                                  1))]
            body = [where, "{", lst(variants, trail=self.p(0.5)), "}"]
        return seq(*head, *body, tight=self.tight())


# Fragment specifiers for the categories of node they may stand for.
FRAGMENTS = {
    "type": ["ty"],
    "expr": ["expr"],
    "ident": ["ident", "tt"],
    "path": ["path"],
    "lifetime": ["lifetime", "tt"],
    "vis": ["vis"],
    "meta": ["meta"],
    "tt": ["tt"],
}


def _candidates(node, out):
    if isinstance(node, str):
        return
    if node.cat in FRAGMENTS:
        out.append(node)
    for k in node.kids:
        _candidates(k, out)


def _wrap(root, target, spec):
    """Puts `target` (inside `root`) behind a fragment."""
    if isinstance(root, str):
        return False
    for j, k in enumerate(root.kids):
        if k is target:
            root.kids[j] = frag(spec, target)
            return True
        if _wrap(k, target, spec):
            return True
    return False


def add_fragments(g, root):
    """Sends some parts of the definition through `macro_rules!` fragments,
    a few of them through two levels, which nests the invisible groups."""
    found = []
    _candidates(root, found)
    # `$x:vis` for an empty visibility is worth the most: it matches nothing.
    for node in g.r.sample(found, min(len(found), 1 + g.count(4, 3, 2, 1))):
        spec = g.pick(FRAGMENTS[node.cat])
        _wrap(root, node, spec)
        if g.p(0.3):
            inner = []
            _candidates(node, inner)
            inner = [n for n in inner if n is not node]
            if inner:
                n2 = g.pick(inner)
                _wrap(node, n2, g.pick(FRAGMENTS[n2.cat]))
    if g.p(0.1):
        return frag("item", root)
    return root


def definition(seed):
    """The tree of one definition, from its own seed."""
    g = Gen(random.Random(seed))
    d = g.pick([1, 2, 2, 2, 3, 3, 4])
    root = g.item(d)
    if g.p(0.2):
        root = add_fragments(g, root)
    return root
