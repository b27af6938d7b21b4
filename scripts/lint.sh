#!/usr/bin/env bash
# Style and layering checks, for a developer and for CI alike: formatting, clang-tidy on the changed
# files (scripts/tidy.sh), layering, and the sign pictures against their generator.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
if [ ${#files[@]} -gt 0 ]; then
    if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/vored-format.log; then
        echo "clang-format: these files need formatting (run: clang-format -i FILE):" >&2
        grep -oE '^[^ :]+\.(cpp|h):' /tmp/vored-format.log | tr -d : | sort -u >&2
        status=1
    fi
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
