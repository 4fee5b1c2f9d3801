"""rustc as the judge: expands batches of definitions with derives that give
nothing, then with tolvar-derive, and sorts each definition's answer.

Every definition sits in a module of its own, `mod dN { ... }`, so the
compiler's diagnostics are told apart by the lines they point at. rustc runs
with `-Zunpretty=expanded`: it parses and expands, macro_rules and derives
included, and stops before name resolution and type checking, so the random
names in the definitions need not exist. Only when some error has been
reported does it resolve names as well; those errors say nothing about the
grammar and are left out.
"""

import json
import os
import re
import subprocess

DERIVES = ["HasInterner", "Visit", "SuperVisit", "Fold", "Zip"]
DERIVE_LINE = "#[derive(%s)]" % ", ".join("tolvar_derive::" + d
                                          for d in DERIVES)

# `!` as a type is gated, not refused by the parser; the gate is no topic.
HEADER = """\
#![feature(never_type)]
macro_rules! tm { ($($t:tt)*) => { u8 }; }
macro_rules! em { ($($t:tt)*) => { u8 }; }
#[allow(unused_imports)]
pub(crate) use {em, tm};
"""

# Name resolution, which runs once there is an error anywhere in the file.
RESOLUTION_CODES = {
    "E0401", "E0403", "E0404", "E0405", "E0407", "E0408", "E0411", "E0412",
    "E0415", "E0416", "E0422", "E0423", "E0424", "E0425", "E0426", "E0428",
    "E0429", "E0430", "E0431", "E0432", "E0433", "E0434", "E0435", "E0437",
    "E0438", "E0261", "E0262", "E0263", "E0530", "E0531", "E0532", "E0573",
    "E0574", "E0575", "E0576", "E0577", "E0603", "E0659", "E0637", "E0771",
    "E0106", "E0128", "E0496", "E0735", "E0770",
}

UNPARSABLE = "proc-macro derive produced unparsable tokens"
# The core's own syntax errors, as its parser words them. rustc words its
# own with what it found ("expected type, found `1`"), or comes with
# UNPARSABLE when it fails to parse a derive's output.
CORE_MESSAGE = re.compile(
    r"((unexpected end of input, )?expected (?!.*, found |a path on the left)|"
    r"unexpected token$|"
    r"unexpected character$|unbalanced delimiter$|unclosed delimiter$|"
    r"unterminated \w+$|nesting deeper than )")
FIRST_TOKEN = re.compile(r"\w+|::|->|=>|\.\.\.?|\S")

# The derives' own refusals.
REFUSALS = {
    "unexpected unsupported untagged union",
    "lifetime parameters must be declared before type and const parameters",
}
STOPS = (
    "Expected has_interner argument: ",
    "deriving this trait requires a single type parameter or a "
    "`#[has_interner]` attr",
    "deriving this trait only works with a single type parameter",
    "deriving this trait requires a parameter that implements HasInterner "
    "or Interner",
)
PATH_STOP = "`path` argument must be a valid rust trait bound: "

# The `has_interner` attribute's argument, and the arguments that are a
# plain path: output that does not parse is never theirs. A keyword other
# than a path's own is no path.
ARGUMENT = re.compile(r"has_interner\s*([(\[{])")
PLAIN_ARGUMENT = re.compile(
    r"\s*(::\s*)?[^\W\d]\w*(\s*::\s*[^\W\d]\w*)*\s*$")
NOT_IN_A_PATH = {
    "as", "async", "await", "box", "break", "const", "continue", "do", "dyn",
    "else", "enum", "extern", "false", "fn", "for", "if", "impl", "in",
    "let", "loop", "match", "mod", "move", "mut", "pub", "ref", "return",
    "static", "struct", "trait", "true", "try", "type", "unsafe", "use",
    "where", "while", "yield", "abstract", "become", "final", "macro",
    "override", "priv", "typeof", "unsized", "virtual", "gen", "_",
}
CLOSE = {"(": ")", "[": "]", "{": "}"}


def interner_arguments(text):
    """The text inside each `has_interner` attribute's delimiters, in order:
    one that a false `cfg_attr` removes is among them, since the text alone
    does not tell which one the derives see."""
    found = []
    for m in ARGUMENT.finditer(text):
        depth, start, end = 0, m.end(), len(text)
        for i in range(m.start(1), len(text)):
            c = text[i]
            if c in CLOSE:
                depth += 1
            elif c in CLOSE.values():
                depth -= 1
                if depth == 0:
                    end = i
                    break
        found.append(text[start:end])
    return found


def is_plain_path(argument):
    return bool(PLAIN_ARGUMENT.match(argument)) and not any(
        w.strip() in NOT_IN_A_PATH for w in argument.split("::"))


def blames_argument(arguments, snippets):
    """Whether rustc's errors on output it could not parse all come from
    the user's interner argument: the derives write it unchecked where the
    generated code names the interner, so an argument that is no type, or a
    type that cannot stand before `: 'i`, breaks the output. The errors
    then point at the argument, at the derives' own tokens, whose span is
    the derive's name, or at no text (the end of what the derive wrote)."""
    suspects = [a for a in arguments or [] if not is_plain_path(a)]
    if not suspects:
        return False
    return all(s in DERIVES or not s or any(s in a for a in suspects)
               for s in snippets)


def argument_texts(text):
    """What rustc's errors on the interner argument point at: the
    arguments' own text, or, when a macro substitutes one, the whole
    definition's."""
    arguments = interner_arguments(text)
    if any("$" in a for a in arguments):
        return [text]
    return arguments


# rustc's errors on output that are about names, not about parsing.
NAME_ERROR = re.compile(r"cannot find ")

TIMEOUT = 300


class Toolchain:
    def __init__(self, null_lib, real_lib, workdir, rustc="rustc",
                 keep=False):
        self.null_lib = os.path.abspath(null_lib)
        self.real_lib = os.path.abspath(real_lib)
        self.workdir = os.path.abspath(workdir)
        self.rustc = rustc
        self.keep = keep  # leave each batch's source in workdir


def build_null(rustc, source, outdir):
    """Compiles the derives that expand to nothing; returns the library."""
    os.makedirs(outdir, exist_ok=True)
    subprocess.run([rustc, "--edition", "2021", "--crate-type", "proc-macro",
                    "--crate-name", "tolvar_derive", source,
                    "--out-dir", outdir], check=True)
    for name in os.listdir(outdir):
        if name.startswith("libtolvar_derive.") or \
                name == "tolvar_derive.dll":
            return os.path.join(outdir, name)
    raise RuntimeError("rustc wrote no proc-macro library in " + outdir)


def build_real(repo, jobs):
    """Builds tolvar-derive with cargo; returns its proc-macro library."""
    proc = subprocess.run(
        ["cargo", "build", "--lib", "-p", "tolvar-derive", "-j", str(jobs),
         "--message-format=json-render-diagnostics"],
        cwd=repo, stdout=subprocess.PIPE, check=True, text=True)
    for line in proc.stdout.splitlines():
        msg = json.loads(line)
        if msg.get("reason") == "compiler-artifact" and \
                msg["target"]["name"] == "tolvar_derive":
            return msg["filenames"][0]
    raise RuntimeError("cargo built no tolvar_derive library")


class Compiled:
    """One expansion of a batch: its diagnostics by module, and the rest."""

    def __init__(self):
        self.by_mod = {}  # module index -> [diagnostic]
        self.unplaced = []  # errors that point at no module
        self.expanded = {}  # module index -> expanded text
        self.broken = None  # why rustc ended abnormally, if it did


def _write_batch(path, texts):
    lines = HEADER.splitlines()
    ranges = []
    for i, text in enumerate(texts):
        start = len(lines) + 1
        lines.append("mod d%d {" % i)
        lines.extend(text.split("\n"))
        lines.append("}")
        ranges.append((start, len(lines)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return ranges


def _place(span, fname, ranges):
    while span is not None:
        if os.path.basename(span["file_name"]) == fname:
            line = span["line_start"]
            for i, (lo, hi) in enumerate(ranges):
                if lo <= line <= hi:
                    return i
        exp = span.get("expansion")
        span = exp["span"] if exp else None
    return None


def _module_of(diag, fname, ranges):
    spans = diag["spans"]
    ordered = [s for s in spans if s["is_primary"]] + \
        [s for s in spans if not s["is_primary"]]
    for child in diag.get("children", []):
        ordered += child["spans"]
    for span in ordered:
        i = _place(span, fname, ranges)
        if i is not None:
            return i
    return None


MOD_LINE = re.compile(r"^mod d(\d+) \{", re.M)
# The constant each derive wraps its impl in.
ITEM = re.compile(r"\bconst\s+_DERIVE_")
INTERNER_ITEM = re.compile(
    r"\bconst\s+_DERIVE_tolvar_ir_interner_HasInterner_FOR_")


def expand(tc, texts, lib, tag):
    """Expands `texts` with the derives of `lib`."""
    os.makedirs(tc.workdir, exist_ok=True)
    fname = "batch_%s.rs" % tag
    path = os.path.join(tc.workdir, fname)
    ranges = _write_batch(path, texts)
    env = dict(os.environ, RUSTC_BOOTSTRAP="1")
    cmd = [tc.rustc, "-Zunpretty=expanded", "--edition", "2021",
           "--error-format=json", "--crate-type", "lib",
           "--crate-name", "batch", "--extern", "tolvar_derive=" + lib, path]
    out = Compiled()
    try:
        # In the scratch directory, where rustc leaves its crash reports.
        proc = subprocess.run(cmd, env=env, cwd=tc.workdir,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        out.broken = "rustc ran longer than %d s" % TIMEOUT
        return out
    finally:
        if not tc.keep:
            os.remove(path)
    stderr = proc.stderr.decode("utf-8", "replace")
    raw = []
    resolved = 0
    for line in stderr.splitlines():
        try:
            diag = json.loads(line)
        except ValueError:
            raw.append(line)
            continue
        if diag.get("level") not in ("error", "error: internal compiler "
                                     "error"):
            continue
        if diag["level"] != "error":
            out.broken = "rustc crashed: " + diag["message"]
            continue
        code = (diag.get("code") or {}).get("code")
        if code in RESOLUTION_CODES:
            resolved += 1
            continue
        if diag["message"].startswith("aborting due to"):
            continue
        i = _module_of(diag, fname, ranges)
        if i is None:
            out.unplaced.append(diag)
        else:
            out.by_mod.setdefault(i, []).append(diag)
    if proc.returncode < 0 or proc.returncode == 101:
        out.broken = out.broken or "rustc ended with status %d: %s" % (
            proc.returncode, " / ".join(raw[-5:]))
    if proc.returncode != 0 and not out.by_mod and not out.unplaced and \
            not out.broken and not resolved:
        out.broken = "rustc failed without an error: " + " / ".join(raw[-5:])
    text = proc.stdout.decode("utf-8", "replace")
    marks = list(MOD_LINE.finditer(text))
    for k, m in enumerate(marks):
        end = marks[k + 1].start() if k + 1 < len(marks) else len(text)
        out.expanded[int(m.group(1))] = text[m.start():end]
    return out


def clean(tc, texts, tag):
    """The indexes of the texts that rustc takes with derives that give
    nothing. A text with an error no module owns, or one that crashes
    rustc, is found by halving and dropped too."""
    alive = list(range(len(texts)))
    while alive:
        got = expand(tc, [texts[i] for i in alive], tc.null_lib, tag)
        if got.broken or (got.unplaced and not got.by_mod):
            if len(alive) == 1:
                return []
            half = len(alive) // 2
            lo = clean(tc, [texts[i] for i in alive[:half]], tag + "a")
            hi = clean(tc, [texts[i] for i in alive[half:]], tag + "b")
            return [alive[i] for i in lo] + [alive[half + i] for i in hi]
        if not got.by_mod:
            return alive
        alive = [i for k, i in enumerate(alive) if k not in got.by_mod]
    return alive


def _snippet(diag):
    for span in diag["spans"]:
        if span["is_primary"] and span.get("text"):
            t = span["text"][0]
            return t["text"][t["highlight_start"] - 1:t["highlight_end"] - 1]
    return ""


def _first_token(text):
    m = FIRST_TOKEN.search(text)
    return m.group(0) if m else ""


def _panic_message(diag):
    for child in diag.get("children", []):
        if child["message"].startswith("message: "):
            return child["message"][len("message: "):]
    return ""


def is_core_message(message):
    return CORE_MESSAGE.match(message) is not None


def judge(diags, expanded, notes=None, arguments=None):
    """Sorts one definition's answer: None when every derive gave an item
    or a refusal of its own, else the signature of the fault: a syntax
    error of the core, output that rustc cannot parse, a panic that is no
    stop, missing items. Other errors rustc finds in output that parsed (a
    gate, a name, its checks of the user's interner argument) are no
    grammar fault; they go to `notes`.

    HasInterner copies the attribute's argument into `type Interner = ...;`
    unchecked. When that item parsed, the argument is a type, and the other
    derives must not stop on it as no valid trait bound.

    Output that does not parse is no fault when rustc's errors on it blame
    the definition's interner arguments (`arguments`, their texts) alone."""
    interner_item = bool(INTERNER_ITEM.search(expanded or ""))
    faults = []
    unparsable = []  # the derives whose output rustc could not parse
    path_stops = []
    others = []  # rustc's errors on the output
    snippets = []  # where they point
    syntax = []  # the core's syntax errors
    for diag in diags:
        msg = diag["message"]
        if msg == "proc-macro derive panicked":
            stop = _panic_message(diag)
            if stop.startswith(PATH_STOP):
                path_stops.append(stop)
            elif not stop.startswith(STOPS):
                faults.append("derive panicked: " + stop)
        elif msg == UNPARSABLE:
            name = _snippet(diag).replace("tolvar_derive::", "")
            unparsable.append(name)
            if name == "HasInterner":
                interner_item = False
        elif msg in REFUSALS:
            pass
        elif is_core_message(msg):
            syntax.append((msg, _snippet(diag)))
        else:
            others.append(msg)
            if not NAME_ERROR.match(msg):
                snippets.append(_snippet(diag).replace("tolvar_derive::", ""))
    if interner_item:
        faults += ["derive panicked on a type argument: " + s
                   for s in path_stops]
    if unparsable:
        # The core parsed the definition, since it wrote output: the
        # errors worded like its own are rustc's, on that output.
        others += [msg for msg, _ in syntax]
        snippets += [snip for _, snip in syntax]
        syntax = []
    if unparsable and not blames_argument(arguments, snippets):
        # rustc's errors on the output vary with the input: they are in the
        # report, the signature names the derives.
        names = [d for d in DERIVES if d in unparsable]
        faults.append("output of %s does not parse" % ", ".join(names))
    else:
        for msg, snip in syntax:
            tok = _first_token(snip)
            faults.append(msg + (" at `%s`" % tok if tok else ""))
        if notes is not None:
            notes += others
            if unparsable:
                notes.append("output that the interner argument breaks")
    if faults:
        return " | ".join(sorted(set(faults)))
    # An error of rustc's own on the output may keep the items from being
    # printed at all.
    refused = any(d["message"] in REFUSALS or
                  d["message"] == "proc-macro derive panicked" for d in diags)
    if not others and not refused:
        items = len(ITEM.findall(expanded or ""))
        if items != len(DERIVES):
            return "%d items for %d derives" % (items, len(DERIVES))
    return None


def check(tc, texts, tag, notes=None):
    """Checks texts that rustc takes against tolvar-derive: a signature of
    the fault for each failing index. rustc's errors that are no fault are
    added to `notes`."""
    got = expand(tc, texts, tc.real_lib, tag)
    # rustc may end without printing the expansion of the modules after
    # some error: those are checked again apart.
    lost = [i for i in range(len(texts))
            if i not in got.by_mod and i not in got.expanded]
    if got.broken or got.unplaced or (lost and len(texts) > 1):
        if len(texts) == 1:
            if got.broken:
                return {0: got.broken}
            return {0: "error without a place: " + " | ".join(
                sorted({d["message"] for d in got.unplaced}))}
        half = len(texts) // 2
        lo = check(tc, texts[:half], tag + "a", notes)
        hi = check(tc, texts[half:], tag + "b", notes)
        out = dict(lo)
        out.update({half + i: s for i, s in hi.items()})
        return out
    out = {}
    for i in range(len(texts)):
        sig = judge(got.by_mod.get(i, []), got.expanded.get(i), notes,
                    argument_texts(texts[i]))
        if sig is not None:
            out[i] = sig
    return out


def messages(tc, text, tag):
    """The errors tolvar-derive's expansion of one text gives, for the
    report."""
    got = expand(tc, [text], tc.real_lib, tag)
    lines = []
    for d in got.by_mod.get(0, []) + got.unplaced:
        note = _panic_message(d)
        snip = _snippet(d)
        line = "error: " + d["message"] + (" (%s)" % note if note else "") + \
            (" at `%s`" % snip if snip else "")
        if line not in lines:
            lines.append(line)
    if got.broken:
        lines.append(got.broken)
    return lines
