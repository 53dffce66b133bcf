#!/usr/bin/env python3
"""Holds the engine layer's include lines to its layers.

platform/layers.txt lists the layers lowest first, each with the layers its
files may include. This fails, naming file and line, on an include of a layer
a file's layer does not name, on an include of anything outside platform/
(the app stands on the engine layer, never the other way round), on a layer
list that names a layer not listed before it or a folder that is no layer,
and on a cycle of includes between files.

    scripts/check-layers.py [--root REPOSITORY]
"""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROOT_LAYER = "(the root of platform/)"


def read_layers(listing, problems):
    """The layers in order and what each may include, from the listing."""
    allowed = {}
    for number, line in enumerate(listing.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        match = re.fullmatch(r"([a-z_]+):((?:\s+[a-z_]+)*)\s*", line)
        if not match:
            problems.append(f"{listing}:{number}: expected 'LAYER: LAYERS BELOW IT', not {line!r}")
            continue
        layer, below = match.group(1), match.group(2).split()
        for name in below:
            if name not in allowed:
                problems.append(f"{listing}:{number}: {layer} names {name}, which is not listed before it")
        if layer in allowed:
            problems.append(f"{listing}:{number}: {layer} is listed twice")
        allowed[layer] = set(below)
    return allowed


def layer_of(relative):
    """The layer of a path under platform/: its folder, or the root."""
    return relative.parts[0] if len(relative.parts) > 1 else ROOT_LAYER


def find_cycle(graph):
    """One include cycle as a list of files, or None."""
    state = {}  # 1 while on the walk's path, 2 once done
    for start in sorted(graph):
        if start in state:
            continue
        path, stack = [], [(start, iter(sorted(graph[start])))]
        state[start] = 1
        path.append(start)
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = 2
                path.pop()
                stack.pop()
            elif state.get(child) == 1:
                return path[path.index(child):] + [child]
            elif child not in state:
                state[child] = 1
                path.append(child)
                stack.append((child, iter(sorted(graph.get(child, ())))))
    return None


def check(root):
    platform = root / "platform"
    problems = []
    allowed = read_layers(platform / "layers.txt", problems)
    for folder in sorted(p for p in platform.iterdir() if p.is_dir()):
        if folder.name not in allowed:
            problems.append(f"platform/{folder.name}/ is no layer of platform/layers.txt")
    files = sorted(p for p in platform.rglob("*") if p.suffix in (".h", ".cpp"))
    graph = {}
    includes = 0
    for file in files:
        relative = file.relative_to(platform)
        layer = layer_of(relative)
        graph[relative] = set()
        for number, line in enumerate(file.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            includes += 1
            included = Path(match.group(1))
            where = f"platform/{relative}:{number}"
            if included.parts[0] != "platform":
                if (file.parent / included).exists():
                    included = Path("platform") / relative.parent / included
                else:
                    problems.append(f"{where}: includes {included}, outside the engine layer")
                    continue
            target = included.relative_to("platform")
            graph[relative].add(target)
            to_layer = layer_of(target)
            if to_layer == layer or layer == ROOT_LAYER:
                continue
            if to_layer == ROOT_LAYER or to_layer not in allowed.get(layer, set()):
                problems.append(f"{where}: {layer} includes {included}, of {to_layer}, "
                                f"which platform/layers.txt does not let {layer} include")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("an include cycle: " + " -> ".join(f"platform/{p}" for p in cycle))
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} problem(s)")
        return 1
    print(f"layers: {len(allowed)} layers, {len(files)} files, {includes} includes; "
          "no upward include and no cycle")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the repository (default: the one holding this script)")
    return check(parser.parse_args().root)


if __name__ == "__main__":
    sys.exit(main())
