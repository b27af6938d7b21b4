#!/usr/bin/env bash
# Checks that the committed sign pictures are what tools/signs/generate.py writes today.
set -euo pipefail
cd "$(dirname "$0")/.."

fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
python3 tools/signs/generate.py --output "$fresh" >/dev/null
# One diff for all of them: the folder also holds pictures that other tools write.
differing=$(diff -rq "$fresh" resources/Assets | grep -v '^Only in resources/Assets' || true)
if [ -n "$differing" ]; then
    echo "signs: the committed pictures differ from what tools/signs/generate.py writes;" \
        "run it and commit:" >&2
    echo "$differing" >&2
    exit 1
fi
