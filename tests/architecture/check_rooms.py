# SPDX-License-Identifier: MIT
# The rooms of src/ hold (scripts/include-graph --check), and the check
# itself sees each kind of wrong include in a tree made for it.
# Usage: check_rooms.py <include-graph script> <src folder>
import importlib.machinery
import importlib.util
import sys
import tempfile
from pathlib import Path

loader = importlib.machinery.SourceFileLoader("include_graph", sys.argv[1])
module_source = importlib.util.spec_from_loader("include_graph", loader)
graph = importlib.util.module_from_spec(module_source)
loader.exec_module(graph)

# name, files of the tree, what the check must report (empty: nothing)
CASES = [
    ("down any number of rooms", {"game/a.cpp": "platform/core/b.h", "platform/core/b.h": ""}, []),
    ("within a room", {"about/a.cpp": "about/b.h", "about/b.h": ""}, []),
    ("up one room", {"platform/system/a.cpp": "platform/widgets/b.h", "platform/widgets/b.h": ""},
     ["platform/system -> platform/widgets points up"]),
    ("up to the top", {"platform/core/a.cpp": "app/b.h", "app/b.h": ""}, ["platform/core -> app points up"]),
    ("between the side rooms", {"highscore/a.cpp": "about/b.h", "about/b.h": ""},
     ["highscore -> about points beside"]),
    ("into no room", {"game/a.cpp": "tests/b.h"}, ["which is in no room"]),
    ("a file in no room", {"tools/a.cpp": ""}, ["tools/a.cpp: in no room"]),
    ("a circle", {"game/a.h": "game/b.h", "game/b.h": "game/c.h", "game/c.h": "game/a.h"},
     ["circle: game/a.h -> game/b.h -> game/c.h -> game/a.h"]),
]

failed = 0
for name, tree, expected in CASES:
    with tempfile.TemporaryDirectory() as root:
        for path, include in tree.items():
            file = Path(root, path)
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(f'#include "{include}"\n#include "ui_form.h"\n' if include else "\n")
        found = graph.problems(graph.read_includes(Path(root)))
    ok = len(found) == len(expected) and all(any(e in f for f in found) for e in expected)
    print(f"{'ok' if ok else 'not ok'} - {name}" + ("" if ok else f": expected {expected}, got {found}"))
    failed += not ok

found = graph.problems(graph.read_includes(Path(sys.argv[2])))
for problem in found:
    print(f"# {problem}")
print(f"{'not ok' if found else 'ok'} - the rooms of the tree hold")
failed += bool(found)
sys.exit(1 if failed else 0)
