# SPDX-License-Identifier: MIT
# The rooms of src/ hold (scripts/include-graph --check), the lower rooms
# link no more of Qt than they may include, and the check itself sees each
# kind of wrong include or link in a tree made for it.
# Usage: check_rooms.py <include-graph script> <src folder> <Qt headers> <room links>
#   room links: one line per target, <target>=<library>;... as CMake links it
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

# name, the Qt headers of one file, what the check must report
QT_CASES = [
    ("QtCore in core", "platform/core/a.cpp", ["QString", "QtGlobal"], []),
    ("QtGui in core", "platform/core/a.cpp", ["QWindow"], ["<QWindow> of QtGui"]),
    ("QtGui in system", "platform/system/a.cpp", ["QGuiApplication", "QtGui/QWindow"], []),
    ("a widget in system", "platform/system/a.cpp", ["QWidget"], ["<QWidget> of QtWidgets"]),
    ("a widget by its module's path", "platform/system/a.h", ["QtWidgets/QWidget"],
     ["<QtWidgets/QWidget> of QtWidgets"]),
    ("a whole module in system", "platform/system/a.h", ["QtWidgets"], ["<QtWidgets> of QtWidgets"]),
    ("widgets in their room", "platform/widgets/a.cpp", ["QWidget"], []),
]
QT_TREE = {"QtCore": ["QString", "QtGlobal"], "QtGui": ["QGuiApplication", "QWindow"], "QtWidgets": ["QWidget"]}

# name, room links, what the check must report
LINK_CASES = [
    ("each room its part of Qt", {"tg_platform_core": ["Qt6::Core"], "tg_platform_system": ["tg_platform_core", "Qt6::Gui"]}, []),
    ("Widgets in system", {"tg_platform_system": ["Qt6::Widgets"]}, ["tg_platform_system links Qt6::Widgets"]),
    ("Gui in core", {"tg_platform_core": ["Qt6::Gui"]}, ["tg_platform_core links Qt6::Gui"]),
    ("Widgets through the room below", {"tg_platform_core": ["Qt6::Widgets"], "tg_platform_system": ["tg_platform_core"]},
     ["tg_platform_core links Qt6::Widgets", "tg_platform_system links Qt6::Widgets through tg_platform_core"]),
]


def read_links(path):
    links = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        target, _, libraries = line.partition("=")
        links[target] = [library for library in libraries.split(";") if library]
    return links


def link_problems(links):
    """Each Qt library a room with a part of Qt links beyond it, also through rooms below."""
    found = []
    for room, modules in graph.QT_MODULES.items():
        target = "tg_" + room.replace("/", "_")
        seen, todo = set(), [(target, None)]
        while todo:
            name, via = todo.pop()
            for library in links.get(name, []):
                if library.startswith("tg_") and library not in seen:
                    seen.add(library)
                    todo.append((library, via or library))
                elif library.startswith("Qt6::") and "Qt" + library[len("Qt6::"):] not in modules:
                    found.append(f"{target} links {library}" + (f" through {via}" if via else ""))
    return found


def report(name, found, expected):
    ok = len(found) == len(expected) and all(any(e in f for f in found) for e in expected)
    print(f"{'ok' if ok else 'not ok'} - {name}" + ("" if ok else f": expected {expected}, got {found}"))
    return not ok


failed = 0
for name, tree, expected in CASES:
    with tempfile.TemporaryDirectory() as root:
        for path, include in tree.items():
            file = Path(root, path)
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(f'#include "{include}"\n#include "ui_form.h"\n' if include else "\n")
        found = graph.problems(graph.read_includes(Path(root)))
    failed += report(name, found, expected)

with tempfile.TemporaryDirectory() as qt:
    for module, headers in QT_TREE.items():
        Path(qt, module).mkdir()
        for header in headers:
            Path(qt, module, header).write_text("\n")
    for name, path, headers, expected in QT_CASES:
        with tempfile.TemporaryDirectory() as root:
            file = Path(root, path)
            file.parent.mkdir(parents=True)
            file.write_text("".join(f"#include <{h}>\n" for h in headers) + "#include <memory>\n")
            found = graph.qt_problems(graph.read_qt_includes(Path(root)), Path(qt))
        failed += report(name, found, expected)

for name, links, expected in LINK_CASES:
    failed += report(name, link_problems(links), expected)

src, qt_headers, room_links = map(Path, sys.argv[2:5])
found = graph.problems(graph.read_includes(src)) + graph.qt_problems(graph.read_qt_includes(src), qt_headers)
found += link_problems(read_links(room_links))
for problem in found:
    print(f"# {problem}")
print(f"{'not ok' if found else 'ok'} - the rooms of the tree hold")
failed += bool(found)
sys.exit(1 if failed else 0)
