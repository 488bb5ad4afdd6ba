#!/usr/bin/env bash
# The same rename of COUNT files by Quorvane's driver, Debian's Perl `rename`, a Python os.rename
# loop and a bare readdir + renameat2 loop (the floor), as whole processes timed by hyperfine,
# every run on a freshly made file set.
# Usage: bench/peers.sh DRIVER OUTPUT-FOLDER [COUNT] [RUNS]
# Each on the mixed file set and on a plain numbered one.
# Writes OUTPUT-FOLDER/peers-<place>-<set>-<job>.json (hyperfine's export) and prints medians and
# ratios.
set -euo pipefail

driver=$(realpath "$1")
out=$(realpath -m "$2")
count=${3:-100000}
runs=${4:-5}
mkdir -p "$out"

python=/usr/bin/python3
[ -x "$python" ] || python=python3
perl_rename=$(command -v file-rename || command -v rename)

disk_root=${QUORVANE_BENCH_DISK:-$(dirname "$driver")/data}
places=("disk:$disk_root/peers-$$")
if [ -w /dev/shm ]; then
    places+=("shm:/dev/shm/quorvane-peers-$$")
fi
cleanup() {
    for place in "${places[@]}"; do rm -rf "${place#*:}"; done
}
trap cleanup EXIT

# The running number and the find-and-replace, each applied to the base only, as Quorvane does.
. "$(dirname "$0")/peer-jobs.sh"

for place in "${places[@]}"; do
  label=${place%%:*}
  folder=${place#*:}
  mkdir -p "$folder"
  for set in mixed plain; do
    make_args=""
    [ "$set" = plain ] && make_args="plain"
    for job in prefix replace; do
        job_of "$job"
        echo "== $count files, $set set, $job, $label ($(stat -f -c %T "$folder"))"
        hyperfine --style basic --runs "$runs" \
            --prepare "'$driver' make '$folder' $count $make_args" \
            --export-json "$out/peers-$label-$set-$job.json" \
            -n Quorvane "'$driver' job $args '$folder'" \
            -n renameat2 "'$driver' floor $args '$folder'" \
            -n "Perl rename" "find '$folder' -mindepth 1 -maxdepth 1 -type f -print0 | '$perl_rename' -0 -d -e '$perl_expr'" \
            -n "Python os.rename" "'$python' -c '$python_loop' $job '$folder'" \
            >/dev/null
        "$python" - "$out/peers-$label-$set-$job.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
quorvane = next(r["median"] for r in results if r["command"] == "Quorvane")
for r in results:
    print(f'  {r["command"]:<18} median {r["median"]:8.3f} s   Quorvane / this = {quorvane / r["median"]:.2f}')
PY
    done
  done
done
