#!/bin/bash
# SPDX-License-Identifier: MIT
# The time bar as the X server shows it: at Beginner every play tick (500 ms)
# shortens the drawn bar by one step of 468 / 100 pixels. Runs under openbox;
# skipped (exit code 77) where openbox is not installed.
# Usage: test_timebar.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_wm
command -v import >/dev/null || { e2e_log "missing tool: import (imagemagick)"; exit 2; }

now_ms() { date +%s%3N; }

e2e_start_main
main=$E2E_WINDOW
# The middle row of the bar: below the menu bar and the 5-pixel border, the
# bar takes the rows 330 to 345 of the board panel.
row=$(($(e2e_menu_height "$main") + 5 + 337))

# The drawn length: the pixels of the row that have the colour of the bar's
# inside near its left end.
drawn_length() {
    import -window "$main" -crop "468x1+5+$row" -depth 8 rgb:- 2>/dev/null |
        od -An -v -tu1 -w3 | awk 'NR == 6 {inside = $0} $0 == inside {n++} END {print n + 0}'
}

full=$(drawn_length)
xdotool key --delay 150 alt+s n b
# Play begins with the first tick after the preview.
e2e_wait_for 30 eval '(($(drawn_length) < full - 2))' || e2e_fail "the bar is not drawn shorter after the preview"
e2e_screenshot play

# Eight ticks of play, or twenty seconds where sampling is slow. A change of
# the drawn length by more than one step between two samples less than a
# tick apart is a tick that was not drawn.
steps=0 skipped=0 log=
last=$(drawn_length) last_at=$(now_ms) start=$last_at
while ((steps < 8 && $(now_ms) - start < 20000)); do
    at=$(now_ms)
    length=$(drawn_length)
    if ((length != last)); then
        log+=" $((at - start))ms:$length"
        if ((last - length > 0 && last - length <= 7)); then
            steps=$((steps + 1))
        elif ((at - last_at < 450)); then
            skipped=$((skipped + 1))
        fi
    fi
    last=$length last_at=$at
done
e2e_log "# drawn lengths:$log"
e2e_check "the bar is drawn shorter at each tick, one step at a time" test "$steps" -ge 4
e2e_check "no tick goes undrawn" e2e_equal "$skipped" 0
