#!/usr/bin/env bash
# The whole job on exFAT mounted with exfat-fuse, as many desktops mount a card: a file system
# that folds case and refuses RENAME_NOREPLACE and hard links. Quorvane's driver against Debian's
# Perl `rename` and a Python os.rename loop, as whole processes timed on a fresh file set every
# run, interleaved; then the system calls per file (strace -c) and the two checks of a card: a
# change of case keeps every file's content, a clash in case fails and keeps both.
# Needs root (a loop device). Usage: bench/exfat.sh DRIVER OUTPUT-FOLDER [COUNT] [RUNS]
# Writes OUTPUT-FOLDER/exfat-<set>-<job>.json (medians and times, as hyperfine's export names them)
# and exfat-syscalls.txt.
set -euo pipefail

driver=$(realpath "$1")
out=$(realpath -m "$2")
count=${3:-3000}
runs=${4:-10}
mkdir -p "$out"
here=$(dirname "$(realpath "$0")")
mount_tool=$here/../tests/exfat/exfat-mount
python=/usr/bin/python3
[ -x "$python" ] || python=python3
perl_rename=$(command -v file-rename || command -v rename)

# The image lives in memory where it can: a card's own speed is not what is measured, and the
# disk's writeback under a loop device made the medians move by a factor of five.
if [ -w /dev/shm ]; then work=$(mktemp -d -p /dev/shm); else work=$(mktemp -d); fi
trap '"$mount_tool" teardown "$work" >/dev/null; rm -rf "$work"' EXIT
"$mount_tool" setup "$work"
[ ! -e "$work/skipped" ] || exit 1
folder=$work/mount/set
fs_type=$(stat -f -c %T "$work/mount")

# The same jobs as bench/peers.sh, and the camera's change of case.
. "$here/peer-jobs.sh"

run() { # set job driver-args perl-expression
    local set=$1 job=$2 args=$3 perl_expr=$4 make_args=""
    [ "$set" = mixed ] || make_args=$set
    # Perl's rename refuses a new name that "already exists", which on a card is every change of
    # case; -f lets it rename (its rename(2) replaces nothing there: the name is the file itself).
    local force=""
    [ "$job" = case ] && force="-f"
    echo "== $count files, $set set, $job, exFAT ($fs_type)"
    # Interleaved in a shuffled order, run by run, each on a fresh file set: on a shared machine
    # a busy minute then falls on every command alike, which hyperfine's one-after-the-other
    # runs do not give.
    "$python" - "$out/exfat-$set-$job.json" "$runs" "'$driver' make '$folder' $count $make_args" \
        Quorvane "'$driver' job $args '$folder'" \
        "Perl rename" "find '$folder' -mindepth 1 -maxdepth 1 -type f -print0 | '$perl_rename' $force -0 -d -e '$perl_expr'" \
        "Python os.rename" "'$python' -c '$python_loop' $job '$folder'" <<'PY'
import json, random, statistics, subprocess, sys, time
output, runs, prepare = sys.argv[1], int(sys.argv[2]), sys.argv[3]
commands = dict(zip(sys.argv[4::2], sys.argv[5::2]))
times = {name: [] for name in commands}
for _ in range(runs):
    order = list(commands)
    random.shuffle(order)
    for name in order:
        subprocess.run(prepare, shell=True, check=True)
        start = time.perf_counter()
        subprocess.run(commands[name], shell=True, check=True, stdout=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - start)
json.dump({"results": [{"command": name, "median": statistics.median(t), "times": t}
                       for name, t in times.items()]}, open(output, "w"))
PY
    "$python" - "$out/exfat-$set-$job.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
quorvane = next(r["median"] for r in results if r["command"] == "Quorvane")
for r in results:
    print(f'  {r["command"]:<18} median {r["median"]:8.3f} s   Quorvane / this = {quorvane / r["median"]:.2f}')
PY
}

run mixed prefix "prefix trip" "$perl_prefix"
run mixed replace "replace _ -" "$perl_replace"
run plain prefix "prefix trip" "$perl_prefix"
run camera case "replace IMG img" "$perl_case"

# System calls per file of the rename family: renameat2, renameat, linkat, unlinkat and the
# looks (newfstatat), the scan's and the refresh's included (exfat-fuse lists each entry's type,
# so they look at a few names only).
syscalls() { # label make-args job-args
    "$driver" make "$folder" "$count" $2
    strace -f -c -o "$work/strace.txt" "$driver" job $3 "$folder" || true
    "$python" - "$work/strace.txt" "$count" "$1" <<'PY' | tee -a "$out/exfat-syscalls.txt"
import sys
calls = {}
for line in open(sys.argv[1]):
    fields = line.split()
    if len(fields) >= 5 and fields[-1].isidentifier() and fields[3].isdigit():
        calls[fields[-1]] = int(fields[3])
count = int(sys.argv[2])
family = ("renameat2", "renameat", "rename", "linkat", "link", "unlinkat", "newfstatat", "statx")
total = sum(calls.get(c, 0) for c in family)
print(f"{sys.argv[3]}: rename family {total / count:.3f} per file "
      f"({', '.join(f'{c} {calls[c]}' for c in family if c in calls)})")
PY
}
: >"$out/exfat-syscalls.txt"
syscalls "camera, IMG -> img" camera "replace IMG img"
syscalls "mixed, prefix" "" "prefix trip"

# The card's checks.
"$driver" make "$folder" "$count" camera
"$driver" job replace IMG img "$folder"
bad=0
for file in "$folder"/img_*.JPG; do
    name=${file##*/}
    [ "$(cat "$file")" = "IMG${name#img}" ] || bad=$((bad + 1))
done
listed=$(find "$folder" -type f | wc -l)
echo "change of case: $listed files, $bad with another's content" | tee -a "$out/exfat-syscalls.txt"
rm -rf "$folder" && mkdir "$folder"
printf a >"$folder/a.jpg"
printf B >"$folder/B.jpg"
if "$driver" job replace a b "$folder" 2>/dev/null; then clash="renamed (wrong)"; else clash="failed"; fi
echo "a.jpg -> b.jpg beside B.jpg: $clash; a.jpg holds '$(cat "$folder/a.jpg")', B.jpg holds '$(cat "$folder/B.jpg")'" |
    tee -a "$out/exfat-syscalls.txt"
