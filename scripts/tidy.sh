#!/usr/bin/env bash
# Runs clang-tidy (the rules in .clang-tidy) on the C++ files this checkout changed: against the
# merge-base with the upstream branch (else with main), plus uncommitted and untracked files; when
# that is nothing, as on a fresh clone, against the last commit. A changed header is checked
# through a source file that includes it. `scripts/tidy.sh --all` checks every file.
set -euo pipefail
cd "$(dirname "$0")/.."

tidy=clang-tidy-16 # older releases cannot parse the code
if ! command -v "$tidy" >/dev/null; then
    echo "error: $tidy is missing: sudo apt-get install clang-tidy-16" >&2
    exit 1
fi

changed_files() {
    local base=""
    if upstream=$(git rev-parse --abbrev-ref --symbolic-full-name '@{upstream}' 2>/dev/null); then
        base=$(git merge-base HEAD "$upstream" || true)
    elif git rev-parse --verify -q main >/dev/null; then
        base=$(git merge-base HEAD main || true)
    fi
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse -q --verify HEAD~1 || true)
    fi
    if [ -n "$base" ]; then
        git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
    fi
    git ls-files -o --exclude-standard -- '*.cpp' '*.h'
}

if [ "${1:-}" = "--all" ]; then
    mapfile -t changed < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t changed < <(changed_files | sort -u)
fi
[ ${#changed[@]} -eq 0 ] && exit 0

# A compile database of its own, so that the check needs no build; configuring takes seconds.
build=build/lint
mkdir -p build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVORED_BUILD_TESTS=ON \
    -DVORED_BUILD_BENCHMARKS=ON >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
mapfile -t known < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json")
declare -A inDatabase=()
for file in "${known[@]}"; do
    inDatabase["${file#"$PWD"/}"]=1
done

declare -A sources=()
for file in "${changed[@]}"; do
    [ -f "$file" ] || continue
    case "$file" in
    *.cpp)
        [ -n "${inDatabase[$file]:-}" ] && sources["$file"]=1
        ;;
    *.h)
        # The header's own source when it has one, else the first source that includes it.
        own="${file%.h}.cpp"
        if [ -n "${inDatabase[$own]:-}" ]; then
            sources["$own"]=1
            continue
        fi
        while read -r includer; do
            if [ -n "${inDatabase[$includer]:-}" ]; then
                sources["$includer"]=1
                break
            fi
        done < <(git grep -l -F "#include \"$file\"" -- '*.cpp' || true)
        ;;
    esac
done
[ ${#sources[@]} -eq 0 ] && exit 0

# GCC-only warning switches in the database mean nothing to clang.
printf '%s\n' "${!sources[@]}" | sort |
    xargs -P "$(nproc 2>/dev/null || echo 2)" -n 4 \
        "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null
