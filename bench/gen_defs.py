#!/usr/bin/env python3
"""Writes the crates that the expansion benchmark builds.

    gen_defs.py N OUT_DIR REPO_ROOT

OUT_DIR/real, OUT_DIR/floor and OUT_DIR/none hold one crate each with the
same N definitions of mixed shapes. `real` derives with tolvar-derive,
`floor` with the replaying crate in bench/floor, and `none` has the
definitions without any derive, to show what the compiler spends on them
alone. OUT_DIR/defs.txt lists every definition exactly as a derive receives
it (the item without its `#[derive]` line), one a line, after its index and
the derives it asks for; bench/record.cpp expands those lines for the floor.

Definition `k` is named after `k` (`Expr12`, `Bind13`, ...): the floor finds
its recording by that number.
"""

import os
import sys

ALL = ["HasInterner", "Visit", "SuperVisit", "Fold", "Zip"]
# Zip adds no bound on a HasInterner parameter, so its fields cannot zip.
NO_ZIP = ["HasInterner", "Visit", "SuperVisit", "Fold"]


def expr_enum(k):
    return ALL, (
        f"#[has_interner(Arena)] pub enum Expr{k} {{ "
        f"Lit(u32, bool), "
        f"Call {{ name: String, args: Vec<Expr{k}>, named: Option<String> }}, "
        f"Boxed(Box<Expr{k}>, Option<u32>), "
        f"Pair(Vec<Option<u32>>, Box<Option<Expr{k}>>), "
        f"Nested {{ deep: Vec<Option<Box<Expr{k}>>>, count: usize }}, "
        f"Hole }}"
    )


def bound_struct(k):
    return NO_ZIP, (
        f"pub struct Bind{k}<T: HasInterner> {{ "
        f"pub count: usize, pub value: T, pub more: Vec<T>, "
        f"pub maybe: Option<Box<T>>, pub label: String }}"
    )


def typed_enum(k):
    return ALL, (
        f"pub enum Ty{k}<I: Interner> {{ "
        f"Var(usize), "
        f"Apply {{ name: String, args: Vec<Ty{k}<I>>, interner: PhantomData<I> }}, "
        f"Ref(Box<Ty{k}<I>>, bool), "
        f"Many(Vec<Option<Ty{k}<I>>>), "
        f"Marker(PhantomData<I>) }}"
    )


def tuple_struct(k):
    return ALL, (
        f"#[has_interner(Arena)] pub struct Tuple{k}("
        f"pub u32, pub Vec<String>, pub Option<Box<u32>>, "
        f"pub Vec<Vec<Option<usize>>>, pub bool);"
    )


def typed_struct(k):
    return ALL, (
        f"pub struct Apply{k}<I: Interner> {{ "
        f"pub name: String, pub args: Vec<Box<Option<u32>>>, "
        f"pub flags: Option<Vec<bool>>, pub interner: PhantomData<I> }}"
    )


SHAPES = [expr_enum, bound_struct, typed_enum, tuple_struct, typed_struct]


def definitions(n):
    return [(k,) + SHAPES[k % len(SHAPES)](k) for k in range(n)]


def prelude(derive_crate):
    lines = [
        "#![allow(dead_code)]",
        "use std::marker::PhantomData;",
        "use tolvar_ir::interner::{HasInterner, Interner};",
    ]
    if derive_crate:
        lines.append(f"use {derive_crate}::{{Fold, HasInterner, SuperVisit, Visit, Zip}};")
    lines += [
        "#[derive(Copy, Clone, Debug, PartialEq, Eq)]",
        "pub struct Arena;",
        "impl Interner for Arena {}",
        "",
    ]
    return "\n".join(lines)


def write_crate(path, name, deps, body):
    os.makedirs(os.path.join(path, "src"), exist_ok=True)
    dep_lines = "".join(f'{dep} = {{ path = "{where}" }}\n' for dep, where in deps)
    with open(os.path.join(path, "Cargo.toml"), "w") as f:
        # An empty workspace keeps cargo from taking the repository's.
        f.write(
            f'[package]\nname = "{name}"\nversion = "0.0.0"\nedition = "2021"\n'
            f"publish = false\n\n[dependencies]\n{dep_lines}\n[workspace]\n"
        )
    with open(os.path.join(path, "src", "lib.rs"), "w") as f:
        f.write(body)


def main():
    n, out, root = int(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    defs = definitions(n)
    ir = ("tolvar_ir", os.path.join(root, "fixtures", "tolvar_ir"))
    crates = {
        "real": ("tolvar_derive", ("tolvar-derive", root)),
        "floor": ("tolvar_floor", ("tolvar_floor", os.path.join(root, "bench", "floor"))),
    }
    for kind, (crate, dep) in crates.items():
        body = prelude(crate) + "".join(
            f"#[derive({', '.join(derives)})]\n{item}\n" for _, derives, item in defs
        )
        write_crate(os.path.join(out, kind), f"bench_defs_{kind}", [ir, dep], body)
    # Without derives the helper attribute would be unknown, so it goes too.
    bare = prelude(None) + "".join(
        item.replace("#[has_interner(Arena)] ", "") + "\n" for _, _, item in defs
    )
    write_crate(os.path.join(out, "none"), "bench_defs_none", [ir], bare)
    with open(os.path.join(out, "defs.txt"), "w") as f:
        for k, derives, item in defs:
            f.write(f"{k} {','.join(derives)} {item}\n")
    print(sum(len(d) for _, d, _ in defs))


if __name__ == "__main__":
    main()
