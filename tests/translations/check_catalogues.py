#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Fails when a catalogue lacks a text of the program or leaves one
# unfinished, or when a translation drops or adds a place marker (%1).
# The texts are extracted afresh from the sources into copies of the
# catalogues, so a text added to the sources and not yet translated shows up
# as unfinished even before anyone updates the catalogues.
# Usage: check_catalogues.py <lupdate> <list of sources> <catalogue.ts>...
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

MARKER = re.compile(r'%L?(\d+|n)')


def markers(text):
    return sorted(MARKER.findall(text or ''))


def problems(path):
    found = []
    root = ET.parse(path).getroot()
    for context in root.iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = ''.join(message.find('source').itertext())
            translation = message.find('translation')
            kind = translation.get('type')
            if kind in ('vanished', 'obsolete'):
                continue
            where = f'{name}: {source!r}'
            forms = translation.findall('numerusform') or [translation]
            texts = [''.join(form.itertext()) for form in forms]
            if kind == 'unfinished':
                found.append(f'unfinished or missing: {where}')
                continue
            if any(not text for text in texts):
                found.append(f'empty translation: {where}')
            for text in texts:
                if markers(text) != markers(source):
                    found.append(f'place markers {markers(source)} become {markers(text)}: {where} -> {text!r}')
    return found


def main():
    lupdate, sources, catalogues = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not catalogues:
        sys.exit('usage: check_catalogues.py <lupdate> <list of sources> <catalogue.ts>...')
    failed = False
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for catalogue in catalogues:
            copies.append(os.path.join(work, os.path.basename(catalogue)))
            shutil.copy(catalogue, copies[-1])
        run = subprocess.run([lupdate, '-locations', 'none', '-no-ui-lines', '@' + sources, '-ts', *copies],
                             capture_output=True, text=True)
        # A text that extraction cannot place (tr() outside a class, say)
        # would never be translated: lupdate names it by file and line.
        for line in (run.stdout + run.stderr).splitlines():
            if run.returncode != 0 or re.search(r':\d+: ', line):
                print(f'lupdate: {line}')
                failed = True
        if run.returncode != 0:
            print(f'lupdate ended with {run.returncode}')
            return 1
        for catalogue, copy in zip(catalogues, copies):
            for problem in problems(copy):
                print(f'{os.path.basename(catalogue)}: {problem}')
                failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
