#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Deploys and packs a Windows build with scripts/package-windows' own steps:
#   deploy.sh BUILD-DIR OUT-DIR
# leaves OUT-DIR/TwinGlimpse.zip (one folder, TwinGlimpse) and the folder
# unpacked from it in OUT-DIR/unpacked/TwinGlimpse, which the tests run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(realpath -m "$2")
source "$here/../../scripts/package-windows"
build=$(realpath "$1")

rm -rf "$out"
windows_deploy "$out/TwinGlimpse"
windows_zip "$out/TwinGlimpse" "$out/TwinGlimpse.zip"
mkdir -p "$out/unpacked"
(cd "$out/unpacked" && unzip -q "$out/TwinGlimpse.zip")
echo "deployed into $out/unpacked/TwinGlimpse"
