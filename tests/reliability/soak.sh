# Soak: the whole run of full_run.sh (exit code 0, nothing left behind, no memory growth during
# the run) so many times in a row, stopping at the first failure. The test command runs it with
# 20 runs (`scripts/test -L soak` runs it alone).
set -u
runs=${1:-20}
for run in $(seq "$runs"); do
    status=0
    output=$(bash "$(dirname "$0")/full_run.sh" 2>&1) || status=$?
    # The demo's own console lines are left out; what the check says stays.
    echo "run $run of $runs: $(grep -v '^(' <<<"$output" | tr '\n' ' ')"
    [ "$status" = 0 ] || { echo "soak: run $run failed"; exit 1; }
done
echo "soak: ok ($runs runs)"
