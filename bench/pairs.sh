#!/usr/bin/env bash
# The whole job of one or more builds of the driver beside Perl's `rename` and the bare loop, in
# interleaved rounds: each round runs every command once, in a shuffled order, each on a fresh
# file set, so that a busy minute on a shared machine falls on all of them alike. Prints, per
# command, the median time, the median of its per-round ratios to Perl, and its median user and
# system time.
# Usage: bench/pairs.sh FOLDER ROUNDS mixed|plain prefix|replace NAME=DRIVER [NAME=DRIVER ...]
# e.g.   bench/pairs.sh /dev/shm/q 5 mixed prefix before=/tmp/old/driver after=build/bench/bench/quorvane_bench_driver
set -euo pipefail

[ $# -ge 5 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
folder=$(realpath -m "$1")
rounds=$2
set=$3
job=$4
shift 4
here=$(dirname "$(realpath "$0")")
python=/usr/bin/python3
[ -x "$python" ] || python=python3
perl_rename=$(command -v file-rename || command -v rename)
. "$here/peer-jobs.sh"

make_args=""
[ "$set" = plain ] && make_args=plain
job_of "$job"
commands=()
for named in "$@"; do
    commands+=("${named%%=*}" "'$(realpath "${named#*=}")' job $args '$folder'")
done
first=$(realpath "${1#*=}")
mkdir -p "$(dirname "$folder")"
trap 'rm -rf "$folder"' EXIT

"$python" - "$rounds" "'$first' make '$folder' 100000 $make_args" "${commands[@]}" \
    floor "'$first' floor $args '$folder'" \
    "Perl rename" "find '$folder' -mindepth 1 -maxdepth 1 -type f -print0 | '$perl_rename' -0 -d -e '$perl_expr'" <<'PY'
import random, resource, statistics, subprocess, sys, time
rounds, prepare = int(sys.argv[1]), sys.argv[2]
commands = dict(zip(sys.argv[3::2], sys.argv[4::2]))
wall = {name: [] for name in commands}
user = {name: [] for name in commands}
system = {name: [] for name in commands}
def children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime, usage.ru_stime
for _ in range(rounds):
    order = list(commands)
    random.shuffle(order)
    for name in order:
        subprocess.run(prepare, shell=True, check=True)
        u0, s0 = children()
        start = time.perf_counter()
        subprocess.run(commands[name], shell=True, check=True, stdout=subprocess.DEVNULL)
        wall[name].append(time.perf_counter() - start)
        u1, s1 = children()
        user[name].append(u1 - u0)
        system[name].append(s1 - s0)
perl = wall["Perl rename"]
for name in commands:
    ratios = [a / b for a, b in zip(wall[name], perl)]
    print(f"  {name:<12} median {statistics.median(wall[name]):6.3f} s   / Perl: median "
          f"{statistics.median(ratios):.3f} ({' '.join(f'{r:.2f}' for r in ratios)})   "
          f"user {statistics.median(user[name]):.3f} s, system {statistics.median(system[name]):.3f} s")
PY
