#!/usr/bin/env python3
"""Checks that the program's folders depend on each other one way only.

    check_layers.py ROOT NM FOLDER=ARCHIVE...

The program's folders stand in layers: the dialogue over the solution, the
solution over the character set and the run-time; a platform folder
(platform/<name>/) implements the interfaces that the run-time and the
character set declare (console/platform.h, charset/text_to_oem.h) and uses
nothing else of them.  Two views are checked:

- includes: every `#include "..."` of a file under a folder names a file of
  that folder or of a folder below it;
- calls: the built libraries' objects, linked by the symbols each defines
  and uses (NM, as binutils' nm prints them), call only into their own
  folder or one below it; a platform's objects count as the folder whose
  interface they implement.

Within a folder, neither the files (a header and its source taken as one)
nor the objects may include or call each other in a loop.  Prints every
fault; exit status 1 when there is one.
"""

import os
import re
import subprocess
import sys

# The folders each folder may use, besides itself.
BELOW = {
    "dialogue": {"solution", "charset", "console"},
    "solution": {"charset", "console"},
    "charset": set(),
    "console": set(),
    "platform": {"console", "charset"},
}
# The interface each platform library implements: its objects count as that
# folder's in the view of calls.
IMPLEMENTS = {"platform": "console", "text_to_oem": "charset"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    top = path.split("/", 1)[0]
    return top if top in BELOW else None


def module_of(path):
    """A header and its source are one module: the path without its suffix."""
    return os.path.splitext(path)[0]


def find_cycle(graph):
    """A list of nodes that forms a cycle in {node: set(node)}, or None."""
    state = {}
    for start in sorted(graph):
        if start in state:
            continue
        stack = [(start, iter(sorted(graph.get(start, ()))))]
        path = [start]
        state[start] = "open"
        while stack:
            node, successors = stack[-1]
            for successor in successors:
                if state.get(successor) == "open":
                    return path[path.index(successor):] + [successor]
                if successor not in state:
                    state[successor] = "open"
                    stack.append((successor, iter(sorted(graph.get(successor, ())))))
                    path.append(successor)
                    break
            else:
                state[node] = "done"
                stack.pop()
                path.pop()
    return None


def check_includes(root, faults):
    files = []
    for folder in BELOW:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.relpath(os.path.join(directory, name), root) for name in names]
    modules = {}
    for path in sorted(files):
        folder = folder_of(path)
        if folder is None or not path.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(root, path), encoding="utf-8") as source:
            included = INCLUDE.findall(source.read())
        module = module_of(path)
        modules.setdefault(module, set())
        for name in included:
            target = folder_of(name)
            if target is None:
                faults.append("%s includes %s, outside the program's folders" % (path, name))
            elif target != folder and target not in BELOW[folder]:
                faults.append("%s includes %s: %s/ may not use %s/" % (path, name, folder, target))
            elif target == folder and module_of(name) != module:
                modules[module].add(module_of(name))
    for folder in BELOW:
        graph = {m: {n for n in s if folder_of(n) == folder} for m, s in modules.items() if folder_of(m) == folder}
        cycle = find_cycle(graph)
        if cycle:
            faults.append("%s/: files include each other in a loop: %s" % (folder, " -> ".join(cycle)))
    return len(modules)


def archive_symbols(nm, archive):
    """{object: (defined, used)} of one static library, by nm's POSIX form."""
    listing = subprocess.run([nm, "-P", "-A", archive], check=True, stdout=subprocess.PIPE, text=True).stdout
    objects = {}
    member = re.compile(r"^.*\[(?P<object>[^\]]+)\]: (?P<name>\S+) (?P<kind>\S)")
    for line in listing.splitlines():
        match = member.match(line)
        if not match:
            continue
        defined, used = objects.setdefault(match["object"], (set(), set()))
        kind = match["kind"]
        if kind == "U":
            used.add(match["name"])
        elif kind in "TDBRGS":  # strong global definitions: weak ones are inline functions of headers
            defined.add(match["name"])
    return objects


def check_calls(nm, archives, faults):
    owner = {}   # symbol -> (folder, object)
    objects = {}  # (folder, object) -> used symbols
    for library, archive in archives:
        folder = IMPLEMENTS.get(library, library)
        for name, (defined, used) in archive_symbols(nm, archive).items():
            node = (folder, "%s:%s" % (library, name))
            objects[node] = used
            for symbol in defined:
                owner[symbol] = node
    graph = {}
    for node, used in objects.items():
        folder = node[0]
        graph[node] = set()
        for symbol in used:
            target = owner.get(symbol)
            if target is None or target == node:
                continue
            if target[0] != folder and target[0] not in BELOW[folder]:
                faults.append("%s calls %s of %s: %s/ may not use %s/" % (node[1], symbol, target[1], folder, target[0]))
            elif target[0] == folder:
                graph[node].add(target)
    for folder in BELOW:
        cycle = find_cycle({n: s for n, s in graph.items() if n[0] == folder})
        if cycle:
            faults.append("%s/: objects call each other in a loop: %s" % (folder, " -> ".join(n[1] for n in cycle)))
    return len(objects)


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    root, nm = sys.argv[1], sys.argv[2]
    archives = [argument.split("=", 1) for argument in sys.argv[3:]]
    for library, _ in archives:
        if library not in BELOW and library not in IMPLEMENTS:
            raise SystemExit("unknown folder %s" % library)
    faults = []
    files = check_includes(root, faults)
    objects = check_calls(nm, archives, faults)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%d modules and %d objects: the folders depend one way, no loop within a folder" % (files, objects))
    return 0


if __name__ == "__main__":
    sys.exit(main())
