#!/bin/bash
# SPDX-License-Identifier: MIT
# The About box's links open their address once, however often the mouse
# button goes down: a double and a triple click on the update panel's
# download label each open it once. The desktop's opener is a stand-in that
# notes each address. Runs on a bare X server.
# Usage: test_links.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

# Qt hands web addresses to xdg-open where it finds one on the PATH.
mkdir -p "$E2E_WORK/bin"
opened=$E2E_WORK/opened
cat >"$E2E_WORK/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$*" >>"$opened"
STUB
chmod +x "$E2E_WORK/bin/xdg-open"
: >"$opened"
export PATH=$E2E_WORK/bin:$PATH

# How often address $1 was opened.
opened_count() { grep -c -- "$1" "$opened"; }
openers_done() { ! pgrep -f "$E2E_WORK/bin/xdg-open" >/dev/null; }
download=/download/twinglimpse.zip
site='^https://www\.example\.com/$'

# Clicks the label in the middle of the update panel $1 times in a row,
# then goes back to the About panel and clicks its site link as a marker:
# once that is open and no opener runs any more, every click before it has
# been handled.
click_download()
{
    local sites
    sites=$(opened_count "$site")
    e2e_settled "$about" focus
    xdotool type --delay 50 update
    e2e_screenshot "update-panel-$1"
    xdotool mousemove --window "$about" $((width / 2)) $((height * 2 / 5)) click --repeat "$1" --delay 80 1
    xdotool type 1
    xdotool mousemove --window "$about" 325 108 click 1
    e2e_wait_for 10 eval '(($(opened_count "$site") > sites))' || e2e_fail "the site link opens nothing"
    e2e_wait_for 10 openers_done || e2e_fail "the opener does not end"
}

e2e_start_main
xdotool key alt+i
e2e_wait_for 10 e2e_has_window '^About$' || e2e_fail "the About box does not open"
about=$(e2e_window_named '^About$')
e2e_focus "$about"
read -r width height <<<"$(e2e_size "$about" | tr x ' ')"

click_download 2
e2e_check "a double click on the download label opens the update's address once" \
    e2e_equal "$(opened_count "$download")" 1
click_download 3
e2e_check "a triple click opens it once more" e2e_equal "$(opened_count "$download")" 2
