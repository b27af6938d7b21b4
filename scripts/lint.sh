#!/usr/bin/env bash
# Style and layering checks, for a developer and for CI alike: formatting, clang-tidy on the changed
# files (scripts/tidy.sh), layering, and the sign pictures against their generator.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# The sources: git's list in a checkout, else (an unpacked archive) every source outside build/.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -path './.*' -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "lint: no C++ sources found in $PWD" >&2
    exit 1
fi
log=$(mktemp "${TMPDIR:-/tmp}/vored-format.XXXXXX")
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$log"; then
    echo "clang-format: these files need formatting (run: clang-format -i FILE):" >&2
    grep -oE '^[^ :]+\.(cpp|h):' "$log" | tr -d : | sort -u >&2
    status=1
fi

# Each layer may include only itself and the layers below it.
declare -A allowed=(
    [platform/foundation]="platform/foundation"
    [platform/uikit]="platform/foundation platform/uikit"
    [platform/render]="platform/foundation platform/uikit platform/render"
    [platform/backend]="platform/foundation platform/uikit platform/render platform/backend"
    [platform/storekit]="platform/foundation platform/uikit platform/storekit"
    [platform/ads]="platform/foundation platform/uikit platform/ads"
    [platform/analytics]="platform/foundation platform/analytics"
    [catalogue]="platform/foundation catalogue"
    [ui]="platform/foundation platform/uikit catalogue ui"
    [quiz]="platform/foundation platform/uikit platform/storekit catalogue ui services prompts quiz"
    [services]="platform/foundation platform/uikit platform/analytics platform/ads catalogue ui services"
    [prompts]="platform/foundation platform/uikit platform/storekit platform/ads catalogue ui services prompts"
    [shell]="platform catalogue ui quiz services prompts shell"
)
for layer in "${!allowed[@]}"; do
    [ -d "$layer" ] || continue
    while IFS=: read -r file _ include; do
        target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
        case "$target" in */*) ;; *) continue ;; esac
        ok=0
        for prefix in ${allowed[$layer]}; do
            [[ "$target" == "$prefix"/* ]] && ok=1
        done
        # The application's build settings; the platform knows nothing of the application.
        [[ "$target" == BuildConfig.h && "$layer" != platform/* ]] && ok=1
        if [ $ok -eq 0 ]; then
            echo "layering: $file includes $target, which $layer may not use" >&2
            status=1
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' "$layer" || true)
done
scripts/tidy.sh || status=1
scripts/check-signs.sh || status=1
exit $status
