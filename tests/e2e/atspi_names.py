#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "role: name" for every object that the applications on the AT-SPI
# bus show to assistive technology, one a line, indented by depth.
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


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    walk(desktop.get_child_at_index(i), 0)
sys.stdout.flush()
