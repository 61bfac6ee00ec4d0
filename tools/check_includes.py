#!/usr/bin/env python3
"""The stairs between the folders of src/: reads every #include "..." and checks the folder graph.

Allowed: app -> content -> (the game folders) -> engine, downward only; between the game folders
any edge that is not part of a circle; engine includes no game folder. Inside the engine each
subsystem folder (engine/core, engine/render, ...) includes only the ones ENGINE_USES names. Edges that break this today
are listed in the allowed-edges file with the number of includes that make them, so the check
passes on today's code and fails on a new circle, a new upward include, or more includes along a
listed edge. An edge that has gone (or has fewer includes) is reported so its line is deleted
(or its count lowered): the list only shrinks.

  check_includes.py [--src DIR] [--allowed FILE]           check (exit 1 on a fault)
  check_includes.py --graph                                the folder graph, includes per edge
  check_includes.py --update                               shrink the allowed file to today's code
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SRC = os.path.join(os.path.dirname(HERE), "src")
DEFAULT_ALLOWED = os.path.join(HERE, "include_edges_allowed.txt")

# The stairs, lowest first: a folder may include its own step and the ones below.
LAYERS = [
    ["engine"],
    ["core", "data", "save", "battle", "skills", "input", "ui", "presentation", "startup", "services", "bot"],
    ["content"],
    ["app"],
]
RANK = {folder: step for step, folders in enumerate(LAYERS) for folder in folders}
# The engine's own stairs: each subsystem folder and the folders it may include.
ENGINE_USES = {
    "engine/core": [],
    "engine/render": ["engine/core"],
    "engine/widgets": ["engine/core", "engine/render"],
    "engine/platform": ["engine/core", "engine/render", "engine/widgets"],
    "engine/audio": ["engine/core"],
    "engine/physics": ["engine/core"],
    "engine/animation": ["engine/core"],
    "engine/media": ["engine/core", "engine/render", "engine/widgets", "engine/audio"],
    "engine/net": ["engine/core"],
}


def is_engine(folder):
    return folder == "engine" or folder.startswith("engine/")


def step_of(folder):
    return RANK.get("engine" if is_engine(folder) else folder)
# Between these the graph may have edges both ways only if they make no circle.
SHARED_STEP = {step for step, folders in enumerate(LAYERS) if len(folders) > 1}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
SHOWN_FILES = 5  # includes named per faulty edge (a new circle can pull in edges with many)


def folder_of(src, path):
    """The folder of src/ a path lies in: its first component, or engine/<subsystem> inside the engine."""
    parts = os.path.relpath(path, src).split(os.sep)
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    return parts[0]


def read_includes(src):
    """(including file, included path, from folder, to folder) for every quoted include of src/
    that names a file of src/ (as "folder/..." from src/, or next to the including file)."""
    found = []
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    beside = os.path.normpath(os.path.join(root, target))
                    if os.path.isfile(beside) and os.path.commonpath([beside, src]) == src:
                        to = folder_of(src, beside)
                    elif target.split("/")[0] in folders:
                        to = folder_of(src, os.path.join(src, target))
                    else:
                        continue
                    found.append((os.path.relpath(path, os.path.dirname(src)), target, folder_of(src, path), to))
    return found


def edge_counts(includes):
    counts = {}
    for _, _, a, b in includes:
        if a != b:
            counts[(a, b)] = counts.get((a, b), 0) + 1
    return counts


def circles(edges):
    """The folders of every circle: strongly connected parts of more than one folder (Tarjan)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, parts = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.add(w)
                if w == v:
                    break
            if len(part) > 1:
                parts.append(part)

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return parts


def faults_of(counts):
    """{edge: why} for every edge the stairs do not allow."""
    faults = {}
    for (a, b) in counts:
        unknown = [f for f in (a, b) if step_of(f) is None or (f.startswith("engine/") and f not in ENGINE_USES)]
        if unknown:
            faults[(a, b)] = f"src/{unknown[0]} has no step in the layering (add it to tools/check_includes.py)"
        elif is_engine(a) and not is_engine(b):
            faults[(a, b)] = "engine includes a game folder"
        elif is_engine(a) and a in ENGINE_USES and b in ENGINE_USES and b not in ENGINE_USES[a]:
            faults[(a, b)] = f"{a} may include only {', '.join(ENGINE_USES[a]) or 'itself'}"
        elif step_of(a) < step_of(b):
            faults[(a, b)] = f"upward include ({a} is below {b})"
    # An edge across steps that closes a circle is already upward; circles are looked for on one step.
    level = [e for e in counts if e not in faults and step_of(e[0]) == step_of(e[1])]
    part_of = {}
    for part in circles(level):
        for folder in part:
            part_of[folder] = part
    for (a, b) in counts:
        if (a, b) not in faults and a in part_of and b in part_of[a]:
            faults[(a, b)] = "part of the circle " + " / ".join(sorted(part_of[a]))
    return faults


def read_allowed(path):
    """{(from, to): includes} from lines 'from -> to  N' (# starts a comment)."""
    allowed = {}
    if not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            m = re.fullmatch(r"(\S+)\s*->\s*(\S+)\s+(\d+)", text)
            if not m:
                raise SystemExit(f"{path}:{number}: expected 'from -> to  count', found: {line.rstrip()}")
            allowed[(m.group(1), m.group(2))] = int(m.group(3))
    return allowed


ALLOWED_HEADER = """\
# Folder edges of src/ that break the stairs today (a circle or an upward include), each with the
# number of includes that make it: the include check (tools/check_includes.py, in ctest) passes
# with these and fails on any other. Remove includes, never add lines: when an edge has gone, delete
# its line; when it has fewer includes, lower its count (`tools/check_includes.py --update` does both).
"""


def write_allowed(path, allowed):
    with open(path, "w", encoding="utf-8") as f:
        f.write(ALLOWED_HEADER)
        for (a, b), n in sorted(allowed.items()):
            f.write(f"{a} -> {b}  {n}\n")


def check(includes, allowed):
    """(faults, notes): faults fail the check, notes ask for the allowed list to shrink."""
    counts = edge_counts(includes)
    bad = faults_of(counts)
    faults, notes = [], []
    for edge, why in sorted(bad.items()):
        a, b = edge
        listed = allowed.get(edge)
        if listed is None or counts[edge] > listed:
            files = [f"    {f}: #include \"{t}\"" for f, t, x, y in includes if (x, y) == edge]
            head = f"{a} -> {b}: {why}"
            if listed is not None:
                head += f"; {counts[edge]} includes where the allowed list has {listed}"
            if len(files) > SHOWN_FILES:
                files = files[:SHOWN_FILES] + [f"    ... and {len(files) - SHOWN_FILES} more"]
            faults.append("\n".join([head] + files))
        elif counts[edge] < listed:
            notes.append(f"{a} -> {b} has {counts[edge]} includes, the allowed list {listed}: lower the count")
    for edge in sorted(allowed):
        if edge not in bad:
            a, b = edge
            gone = "has no include any more" if edge not in counts else "is no longer a fault"
            notes.append(f"{a} -> {b} {gone}: delete its line from the allowed list")
    return faults, notes


def print_graph(includes, out):
    counts = edge_counts(includes)
    bad = faults_of(counts)
    out.write(f"{len(counts)} folder edges, {sum(counts.values())} includes between folders\n")
    for (a, b), n in sorted(counts.items(), key=lambda e: (RANK.get(e[0][0], 99), e[0])):
        mark = f"   <- {bad[(a, b)]}" if (a, b) in bad else ""
        out.write(f"  {a:>12} -> {b:<12} {n:4}{mark}\n")
    for part in circles([e for e in counts if e not in bad or bad[e].startswith("part of")]):
        out.write("circle: " + " / ".join(sorted(part)) + "\n")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--src", default=DEFAULT_SRC)
    p.add_argument("--allowed", default=DEFAULT_ALLOWED)
    p.add_argument("--graph", action="store_true", help="print the folder graph and stop")
    p.add_argument("--update", action="store_true", help="drop gone edges and lower counts (never adds)")
    args = p.parse_args(argv)
    src = os.path.abspath(args.src)
    includes = read_includes(src)
    if args.graph:
        print_graph(includes, sys.stdout)
        return 0
    allowed = read_allowed(args.allowed)
    if args.update:
        counts = edge_counts(includes)
        bad = faults_of(counts)
        allowed = {e: min(n, counts[e]) for e, n in allowed.items() if e in bad}
        write_allowed(args.allowed, allowed)
    faults, notes = check(includes, allowed)
    for text in faults:
        print("include check: " + text)
    for text in notes:
        print("include check: the allowed list can shrink: " + text)
    if faults:
        print(f"include check: {len(faults)} folder edge(s) break the stairs (see design.md, Layout);"
              f" make the lower folder own an interface the higher one implements")
    elif notes:
        print(f"include check: update {args.allowed} (tools/check_includes.py --update)")
    elif allowed:
        print(f"include check: no new edge breaks the stairs; {len(allowed)} listed edge(s) still to remove")
    else:
        print("include check: the folder graph keeps the stairs")
    return 1 if faults or notes else 0


if __name__ == "__main__":
    sys.exit(main())
