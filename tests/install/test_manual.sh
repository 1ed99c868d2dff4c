#!/usr/bin/env bash
# The manual page renders without a single warning, on a UTF-8 terminal and on a
# plain ASCII one: test_manual.sh SOURCE_DIR
set -u
page="${1:?usage: test_manual.sh SOURCE_DIR}/doc/quib.1"
command -v groff >/dev/null || { echo "groff is not installed (scripts/deps.sh installs it)"; exit 1; }
[ -f "$page" ] || { echo "no manual page $page"; exit 1; }
failed=0
for device in utf8 ascii; do
    # groff gives its warnings on the error stream and still exits 0.
    warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1)
    status=$?
    if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
        echo "FAIL: groff -T$device (status $status):"
        echo "$warnings"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "ok test_manual"
exit "$failed"
