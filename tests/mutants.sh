#!/usr/bin/env bash
# Checks the test suite against deliberate faults: applies each fault of tests/mutants.txt in
# turn to a scratch copy of the repository, rebuilds, runs the fast tests and reports whether a
# test caught it, and which. A developer's tool, run by hand before a release; not part of
# scripts/test. It takes about two to five minutes a fault on two cores.
#
#   tests/mutants.sh                  every fault of the table
#   tests/mutants.sh fov-45 grid-no-spin  only these
#
# MUTANTS_DIR     the scratch folder (default build-mutants/); its build is kept between runs
# MUTANTS_CTEST   what ctest runs (default: -LE long|release, the fast tests)
# MUTANTS_ALL=1   runs every test for each fault instead of stopping at the first failure, to
#                 list every test that catches it
# MUTANTS_NO_BASELINE=1  skips the run of the unchanged copy's tests (when it passed just before)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table="$root/tests/mutants.txt"
scratch=${MUTANTS_DIR:-$root/build-mutants}
read -r -a ctest_selection <<<"${MUTANTS_CTEST:--LE long|release}"
stop_early=(--stop-on-failure)
[ "${MUTANTS_ALL:-0}" = 1 ] && stop_early=()
# A fault can make a test hang (a clock that never ends the production, say).
test_timeout=300

if [ -z "${DISPLAY:-}" ]; then
  . "$root/scripts/virtualDisplay.sh"
  start_virtual_display 1280x1024
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Only files whose content differs are copied (with a fresh time), so the build kept from the
# last run recompiles what changed, a fault left behind by an interrupted run included.
src="$scratch/src"
incoming="$scratch/incoming"
rm -rf "$incoming"
mkdir -p "$src" "$incoming"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --no-recursion) |
  tar -xf - -C "$incoming"
LC_ALL=C diff -rq "$incoming" "$src" 2>/dev/null | while read -r line; do
  case "$line" in
    "Files $incoming/"*" differ") file=${line#"Files $incoming/"} && file=${file%% and *} ;;
    "Only in $incoming"*) file=${line#"Only in $incoming"} && file=${file#/} && file="${file%%: *}/${file#*: }" ;;
    # A file the repository no longer has (moved or deleted) would still be found by the build.
    "Only in $src"*) file=${line#"Only in $src"} && file=${file#/} && rm -rf "$src/${file%%: *}/${file#*: }" &&
      continue ;;
    *) continue ;;
  esac
  file=${file#/}
  mkdir -p "$(dirname "$src/$file")"
  cp -r "$incoming/$file" "$src/$file"
done || true  # diff says 1 when the copies differ
rm -rf "$incoming"
build="$scratch/build"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$src" -B "$build" -DDEMO_BENCH=OFF >/dev/null

log="$scratch/logs"
rm -rf "$log"
mkdir -p "$log"

# Builds and runs the tests; prints "passed", "does not build" or the failed tests' names.
build_and_test() {
  local name=$1
  if ! cmake --build "$build" -j2 >"$log/$name.build.txt" 2>&1; then
    echo "does not build"
    return
  fi
  # The golden tests first: they see most faults in about a minute, where the whole run takes
  # several (ctest starts the longest tests first, so a fault that only a short test sees would
  # otherwise be found last).
  local pass passes=(golden)
  [ ${#stop_early[@]} -gt 0 ] || passes=()
  for pass in "${passes[@]}" all; do
    local selection=("${ctest_selection[@]}")
    [ "$pass" = all ] || selection+=(-L "$pass")
    if ! (cd "$build" && ctest "${selection[@]}" -j2 --timeout "$test_timeout" "${stop_early[@]}" \
      --output-on-failure >"$log/$name.tests-$pass.txt" 2>&1); then
      sed -n '/The following tests FAILED/,$p' "$log/$name.tests-$pass.txt" |
        sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' | paste -sd ' ' -
      return
    fi
  done
  echo "passed"
}

echo "building the unchanged copy and running its tests once"
if [ "${MUTANTS_NO_BASELINE:-0}" = 1 ]; then
  baseline=passed
else
  baseline=$(build_and_test unchanged)
fi
if [ "$baseline" != passed ]; then
  echo "the unchanged copy does not pass: $baseline (see $log/unchanged.*)" >&2
  exit 1
fi

# The rows: name, file, pattern, replacement; \n in a field is a line break.
declare -a names=() files=() patterns=() replacements=()
while IFS= read -r line; do
  [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
  fields=()
  rest="$line@@"
  while [[ "$rest" == *"@@"* ]]; do
    field=${rest%%"@@"*}
    rest=${rest#*"@@"}
    field="${field#"${field%%[![:space:]]*}"}"
    field="${field%"${field##*[![:space:]]}"}"
    fields+=("${field//\\n/$'\n'}")
  done
  [ "${#fields[@]}" -eq 4 ] || {
    echo "bad row in $table: $line" >&2
    exit 1
  }
  names+=("${fields[0]}") files+=("${fields[1]}") patterns+=("${fields[2]}") replacements+=("${fields[3]}")
done <"$table"

wanted=" $* "
declare -a report=()
survivors=0
stale=0
for fault in $(printf '%s\n' "${names[@]}" | awk '!seen[$0]++'); do
  [ $# -gt 0 ] && [[ "$wanted" != *" $fault "* ]] && continue
  declare -A saved=()
  problem=""
  for i in "${!names[@]}"; do
    [ "${names[$i]}" = "$fault" ] || continue
    file="$src/${files[$i]}"
    if [ ! -f "$file" ]; then
      problem="PATTERN NO LONGER MATCHES: ${files[$i]} is gone"
      break
    fi
    [ -n "${saved[$file]:-}" ] || {
      saved[$file]="$log/$fault.$(basename "$file").orig"
      cp "$file" "${saved[$file]}"
    }
    count=$(PATTERN="${patterns[$i]}" perl -0777 -ne 'print scalar(() = /\Q$ENV{PATTERN}\E/g)' "$file")
    if [ "$count" != 1 ]; then
      problem="PATTERN NO LONGER MATCHES: found $count times in ${files[$i]}: ${patterns[$i]}"
      break
    fi
    PATTERN="${patterns[$i]}" REPLACEMENT="${replacements[$i]}" \
      perl -0777 -pi -e 's/\Q$ENV{PATTERN}\E/$ENV{REPLACEMENT}/' "$file"
  done
  if [ -n "$problem" ]; then
    result="$problem"
    stale=$((stale + 1))
  else
    echo "fault $fault: building and testing"
    outcome=$(build_and_test "$fault")
    case "$outcome" in
      passed) result="SURVIVED (every test passed)" && survivors=$((survivors + 1)) ;;
      "does not build") result="caught by the compiler" ;;
      *) result="caught by $outcome" ;;
    esac
  fi
  # Put back with a fresh time, so the next build compiles the original again.
  for file in "${!saved[@]}"; do
    cat "${saved[$file]}" >"$file"
  done
  unset saved
  report+=("$(printf '%-22s %s' "$fault" "$result")")
  echo "  $result"
done

echo
echo "fault                  result"
printf '%s\n' "${report[@]}"
echo
echo "${#report[@]} faults: $survivors survived, $stale with a pattern that no longer matches (logs: $log)"
[ "$survivors" -eq 0 ] && [ "$stale" -eq 0 ]
