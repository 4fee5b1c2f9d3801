"""Syntax trees of generated definitions: printing and the edits that shrink
them.

A tree is made of strings (single tokens, or fixed runs of tokens) and
`Node`s. A `seq` node prints its parts in order; a `list` node prints its
items with a separator between them and may lose items down to `lo`; a
`frag` node stands for a `macro_rules!` fragment: the definition holds
`$name` and the macro's invocation holds the part itself.

Every node may carry a category (`type`, `expr`, `bound`, ...). The reducer
replaces a node by the simplest text of its category or by a smaller node of
the same category inside it, which keeps the part that makes a derive fail.
"""

import copy

# The simplest text of each category, used to replace a whole subtree.
SIMPLEST = {
    "type": "u8",
    "expr": "1",
    "bound": "Copy",
    "path": "X",
    "pat": "_",
    "ident": "x",
    "genarg": "u8",
    "attrarg": "X",
    "tt": "()",
    "vis": "",
    "generics": "",
    "where": "",
    "lead": "",
}

# Pairs of marks that the compiler would glue into another token (or a
# comment) when written without a space. `>>`, `&&`, `||` and `<-` are left
# out on purpose: the parser splits them again where they mean two marks.
GLUING = {
    "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=", "^=", "&=", "|=",
    "<<", "..", "::", "->", "=>", "//", "/*", "*/", "=<", ".=", "!!", "#!",
    "#[", ":=", "=-",
}


class Node:
    __slots__ = ("kind", "kids", "cat", "sep", "trail", "lo", "tight", "frag",
                 "keep")

    def __init__(self, kind, kids, cat=None, sep=",", trail=False, lo=0,
                 tight=False, frag=None, keep=()):
        self.kind = kind  # "seq", "list" or "frag"
        self.kids = kids
        self.cat = cat
        self.sep = sep
        self.trail = trail
        self.lo = lo
        self.tight = tight
        self.frag = frag  # the fragment specifier of a "frag" node
        self.keep = keep  # indexes of list items the reducer must not drop


def seq(*kids, cat=None, tight=False):
    return Node("seq", [k for k in kids if k is not None], cat=cat,
                tight=tight)


def lst(items, sep=",", trail=False, lo=0, cat=None, tight=False, keep=()):
    return Node("list", list(items), cat=cat, sep=sep, trail=trail, lo=lo,
                tight=tight, keep=keep)


def frag(spec, inner):
    return Node("frag", [inner], frag=spec)


# Stands for the `#[derive(...)]` line until the text is final, so that the
# line may sit inside a fragment too.
DERIVE = "\x00derive\x00"


def _wordish(c):
    return c.isalnum() or c in "_'\"#"


def glue(a, b, tight):
    """Joins two printed parts, without a space when `tight` allows it and
    the compiler reads the same tokens either way."""
    if not a:
        return b
    if not b:
        return a
    if not tight:
        return a + " " + b
    x, y = a[-1], b[0]
    if (x.isalnum() or x == "_") and _wordish(y):
        return a + " " + b
    if x in "'\"#" and (y.isalnum() or y == "_"):
        return a + " " + b
    if x + y in GLUING or (x == "." and y.isdigit()):
        return a + " " + b
    if x == "/" and y in "/*":
        return a + " " + b
    return a + b


class Printer:
    """Prints a tree; each `frag` node prints as its `$name`."""

    def __init__(self, names):
        self.names = names  # id(node) -> fragment name

    def text(self, node):
        if isinstance(node, str):
            return node
        if node.kind == "frag":
            return "$" + self.names[id(node)]
        if node.kind == "seq":
            out = ""
            for k in node.kids:
                out = glue(out, self.text(k), node.tight)
            return out
        out = ""
        for i, k in enumerate(node.kids):
            if i:
                out = glue(out, node.sep, node.tight)
            out = glue(out, self.text(k), node.tight)
        if node.trail and node.kids:
            out = glue(out, node.sep, node.tight)
        return out


def _frags(node, depth, out):
    """Collects the frag nodes with their nesting depth, outermost first."""
    if isinstance(node, str):
        return
    if node.kind == "frag":
        out.append((depth, node))
        depth += 1
    for k in node.kids:
        _frags(k, depth, out)


def render(root, derive_line, mac_prefix="m"):
    """The text of a definition: the item itself, or the `macro_rules!`
    levels that build it out of fragments, innermost level first."""
    found = []
    _frags(root, 0, found)
    names = {}
    for i, (_, f) in enumerate(found):
        names[id(f)] = "f%d" % i
    pr = Printer(names)
    body = pr.text(root)
    if not found:
        return body.replace(DERIVE, derive_line)
    levels = max(d for d, _ in found) + 1
    lines = []
    for level in range(levels):
        own = [f for d, f in found if d == level]
        matcher = ", ".join("$%s:%s" % (names[id(f)], f.frag) for f in own)
        name = "%s%d" % (mac_prefix, level)
        lines.append("macro_rules! %s { (%s) => { %s }; }" %
                     (name, matcher, body))
        args = ", ".join(pr.text(f.kids[0]) for f in own)
        body = "%s!(%s);" % (name, args)
    lines.append(body)
    return "\n".join(lines).replace(DERIVE, derive_line)


def flat_text(root, derive_line):
    """The definition with each fragment written in place, or None when it
    has none: what rustc reads in a derive's output, where the invisible
    groups around fragments count for nothing."""
    found = []
    _frags(root, 0, found)
    if not found:
        return None
    return _FlatPrinter().text(root).replace(DERIVE, derive_line)


class _FlatPrinter(Printer):
    def __init__(self):
        super().__init__({})

    def text(self, node):
        if not isinstance(node, str) and node.kind == "frag":
            return self.text(node.kids[0])
        return super().text(node)


# --- edits, for the reducer ---------------------------------------------


def _walk(node, out):
    if isinstance(node, str):
        return
    out.append(node)
    for k in node.kids:
        _walk(k, out)


def _descendants_of_cat(node, cat, limit):
    found = []
    stack = list(reversed(node.kids)) if not isinstance(node, str) else []
    while stack and len(found) < limit:
        n = stack.pop()
        if isinstance(n, str):
            continue
        if n.cat == cat:
            found.append(n)
        stack.extend(reversed(n.kids))
    return found


def edits(root):
    """Every single edit of the tree, as (node index, action, argument)."""
    nodes = []
    _walk(root, nodes)
    out = []
    for i, n in enumerate(nodes):
        if n.kind == "list":
            if len(n.kids) > n.lo:
                for j in range(len(n.kids)):
                    if j not in n.keep:
                        out.append((i, "drop", j))
            if n.trail and n.kids:
                out.append((i, "untrail", None))
            if n.tight:
                out.append((i, "loosen", None))
        if n.kind == "frag":
            out.append((i, "unwrap", None))
        if n.cat in SIMPLEST:
            out.append((i, "simplest", None))
            for j, _ in enumerate(_descendants_of_cat(n, n.cat, 4)):
                out.append((i, "hoist", j))
    return out


def apply_edit(root, edit):
    """A copy of the tree with one edit made."""
    root = copy.deepcopy(root)
    nodes = []
    _walk(root, nodes)
    index, action, arg = edit
    n = nodes[index]
    if action == "drop":
        del n.kids[arg]
        n.keep = tuple(k - 1 if k > arg else k for k in n.keep)
    elif action == "untrail":
        n.trail = False
    elif action == "loosen":
        n.tight = False
    else:
        if action == "unwrap":
            new = n.kids[0]
        elif action == "simplest":
            new = SIMPLEST[n.cat]
        else:
            new = _descendants_of_cat(n, n.cat, 4)[arg]
        _replace(root, n, new)
        if root is n:
            return new
    return root


def _replace(root, old, new):
    if isinstance(root, str):
        return False
    for j, k in enumerate(root.kids):
        if k is old:
            if isinstance(new, str):
                # Keep the category so the reducer can still see the spot.
                root.kids[j] = Node("seq", [new], cat=old.cat)
            else:
                root.kids[j] = new
            return True
        if _replace(k, old, new):
            return True
    return False
