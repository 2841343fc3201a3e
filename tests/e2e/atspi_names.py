#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "role: name" for every object that the applications on the AT-SPI
# bus show to assistive technology, one a line, indented by depth; given an
# application's name, the other applications are listed by name alone.
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402


def walk(node, depth):
    try:
        line = f"{'  ' * depth}{node.get_role_name()}: {node.get_name()}"
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return  # gone while we looked
    print(line)
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


# With an application's name, only that application's objects: asking a
# busy screen reader for its own would hold it up.
only = sys.argv[1] if len(sys.argv) > 1 else None
desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is None:
        continue
    if only is None:
        walk(app, 0)
    elif app.get_name() == only:
        walk(app, 0)
    else:
        print(f"{app.get_role_name()}: {app.get_name()}")
sys.stdout.flush()
