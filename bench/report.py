#!/usr/bin/env python3
"""Turns the results of one scripts/bench run into docs/performance-tables.md, the tables that
docs/performance.md reports from."""
import json
import statistics
import sys
from pathlib import Path

results = Path(sys.argv[1])
output = Path(sys.argv[2])
machine = json.loads((results / "machine.json").read_text())

# --- Google Benchmark: medians by name, with the library's suffixes taken off -----------------
core = {}
for run in json.loads((results / "core.json").read_text())["benchmarks"]:
    if run.get("aggregate_name") != "median":
        continue
    parts = [p for p in run["run_name"].split("/") if ":" not in p and p != "manual_time"]
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    core["/".join(parts)] = run["real_time"] * unit


def seconds(name):
    return core.get(name)


def show(value):
    if value is None:
        return "–"
    if value >= 1:
        return f"{value:.2f} s"
    if value >= 1e-3:
        return f"{value * 1e3:.3g} ms"
    if value >= 1e-6:
        return f"{value * 1e6:.3g} µs"
    return f"{value * 1e9:.3g} ns"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def showRatio(value):
    return "–" if value is None else f"{value:.2f} ×"


sizes = [1000, 10000, 100000]
places = [p for p in ("disk", "shm") if any(k.endswith(f"/{p}/1000") for k in core)]
lines = []
out = lines.append

out("# Performance: the tables of the last full run")
out("")
out("Written by `scripts/bench`; [performance.md](performance.md) reports today's figures, their "
    "targets and their history. Every figure is a median. Each Quorvane measurement stands beside its floor, a bare system-call "
    "loop over the same folder measured in the same binary and run, and the ratio is what counts: "
    "the machine is shared and noisy, the ratios much less so.")
out("")
out("## Machine and run")
out("")
out(f"- Date: {machine['date']}")
out(f"- Command: `{machine['command']}`")
out(f"- CPU: {machine['cpu']}, {machine['nproc']} cores; kernel {machine['kernel']}")



def placeText(place):
    # Results of older runs named the disk folder by its absolute path: keep only its type.
    text = machine["places"][place]
    if place != "shm" and text.startswith("/"):
        kind = text[text.rfind(" ("):] if text.endswith(")") and " (" in text else ""
        text = "a folder on the disk" + kind
    return text


for place in places:
    out(f"- File system `{place}`: {placeText(place)}")
out(f"- Compiler build: Release (`cmake --preset bench`); Google Benchmark {machine['benchmark']}, "
    f"hyperfine {machine['hyperfine']}")
out("")

targets = []


def target(what, measured, limit, text):
    met = measured is not None and measured <= limit
    targets.append((what, text, "met" if met else ("not measured" if measured is None else "missed")))


out("## Folder scan: `LoadFolder` against a bare `readdir` loop")
out("")
out("| files | place | readdir (d_type) | readdir + fstatat | LoadFolder | LoadFolder / readdir |")
out("|---:|---|---:|---:|---:|---:|")
for n in sizes:
    for place in places:
        base = seconds(f"LoadFolder/readdir/{place}/{n}")
        stat = seconds(f"LoadFolder/readdir+fstatat/{place}/{n}")
        load = seconds(f"LoadFolder/Quorvane/{place}/{n}")
        out(f"| {n:,} | {place} | {show(base)} | {show(stat)} | {show(load)} | {showRatio(ratio(load, base))} |")
        if n == 100000:
            r = ratio(load, base)
            target(f"LoadFolder ≤ 2.5 × readdir ({place})", r, 2.5, showRatio(r))
out("")

out("## Rename run: `RunRename` against a bare `renameat2(RENAME_NOREPLACE)` loop")
out("")
out("The pass alone (`RenameEntries`: each new name built, checked and renamed, the report "
    "written) stands beside the floor that renames the same names and nothing else; the whole "
    "`RunRename` adds the question and the refresh (the folder read again, everything moved "
    "across). The files are set back outside the timed region.")
out("")
out("| files | place | renameat2 loop | pass Prefix | pass Suffix | pass Replace | worst pass / floor | RunRename Prefix | Suffix | Replace |")
out("|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|")
for n in sizes:
    for place in places:
        floor = seconds(f"RunRename/renameat2/{place}/{n}")
        loops = [seconds(f"RunRename/loop/{m}/{place}/{n}") for m in ("Prefix", "Suffix", "Replace")]
        runs = [seconds(f"RunRename/{m}/{place}/{n}") for m in ("Prefix", "Suffix", "Replace")]
        worst = max((ratio(m, floor) for m in loops if m is not None), default=None)
        out(f"| {n:,} | {place} | {show(floor)} | " + " | ".join(show(m) for m in loops)
            + f" | {showRatio(worst)} | " + " | ".join(show(m) for m in runs) + " |")
        if n == 100000:
            target(f"the rename loop ≤ 1.05 × the bare loop ({place}, worst mode)", worst, 1.05,
                   showRatio(worst))
out("")

out("## The refresh after a run against a bare `readdir` loop")
out("")
out("`RefreshAfterRun`: the folder read again, its names sorted, every file taken across with "
    "its companions (old path, extension, base).")
out("")
out("| files | place | readdir (d_type) | refresh | refresh / readdir |")
out("|---:|---|---:|---:|---:|")
for n in sizes:
    for place in places:
        base = seconds(f"LoadFolder/readdir/{place}/{n}")
        fresh = seconds(f"Refresh/Quorvane/{place}/{n}")
        out(f"| {n:,} | {place} | {show(base)} | {show(fresh)} | {showRatio(ratio(fresh, base))} |")
        if n == 100000:
            r = ratio(fresh, base)
            target(f"the refresh ≤ 1.5 × the bare readdir loop ({place})", r, 1.5, showRatio(r))
out("")

out("## The rename loop with a progress reporter in place")
out("")
out("The same Prefix pass, once without a reporter and once with one that always answers go on: "
    "what asking costs the loop.")
out("")
out("| files | place | Prefix | Prefix with reporter | with / without |")
out("|---:|---|---:|---:|---:|")
for n in sizes:
    for place in places:
        without = seconds(f"RunRename/loop/Prefix/{place}/{n}")
        withReporter = seconds(f"RunRename/loop/Prefix+progress/{place}/{n}")
        r = ratio(withReporter, without)
        out(f"| {n:,} | {place} | {show(without)} | {show(withReporter)} | {showRatio(r)} |")
        if n == 100000:
            target(f"the rename loop with a reporter ≤ 1.02 × without ({place})", r, 1.02, showRatio(r))
out("")

out("## List moves and the preview (memory only)")
out("")
moves = ["Moves/MoveAllToChosen", "Moves/MoveSelectedToChosen(last)", "Moves/MoveSelectedUp",
         "Moves/MoveSelectedDown", "Moves/ClearAll", "Preview/ApplyNamePreview",
         "Preview/PlanRename"]
out("| files | " + " | ".join(m.split("/")[1] for m in moves) + " |")
out("|---:|" + "---:|" * len(moves))
for n in sizes:
    out(f"| {n:,} | " + " | ".join(show(seconds(f"{m}/{n}")) for m in moves) + " |")
preview = seconds("Preview/ApplyNamePreview/100000")
target("ApplyNamePreview ≤ 5 ms at 100,000", None if preview is None else preview * 1e3, 5.0, show(preview))
out("")

# Growth: each step is 10 × the files; a linear cost grows 10 ×, a quadratic one 100 ×. The
# floors are the kernel's own growth and are shown for comparison, not judged.
floors = ("/readdir/", "/readdir+fstatat/", "/renameat2/")
growth = []
for name in sorted(core):
    if not name.endswith("/100000"):
        continue
    small = core.get(name[: -len("100000")] + "10000")
    if small and small > 1e-6:
        growth.append((name[: -len("/100000")], core[name] / small))
judged = [g for g in growth if not any(f in g[0] + "/" for f in floors)]
if judged:
    worst = max(judged, key=lambda g: g[1])
    out("Growth from 10,000 to 100,000 files (linear is 10 ×, quadratic 100 ×): "
        + ", ".join(f"{n} {g:.1f} ×" for n, g in growth) + ".")
    # Halfway between linear and quadratic on a log scale.
    target("no quadratic step (growth 10k → 100k ≤ 31.6 ×, floors excluded)", worst[1], 31.6,
           f"largest {worst[1]:.1f} × ({worst[0]})")
    out("")

out("## Whole processes against the peers (hyperfine, 100,000 files, a fresh file set for every run)")
out("")
out("Two file sets: the mixed one (four name patterns, one of them Chinese, made in a shuffled "
    "order) and a plain numbered one (`file_000042.txt`).")
out("")
out("| place | set | job | Quorvane driver | renameat2 loop | Perl `rename` | Python `os.rename` | Quorvane / Perl | Quorvane / Python | Quorvane / floor |")
out("|---|---|---|---:|---:|---:|---:|---:|---:|---:|")
for place in places:
    for fileSet in ("mixed", "plain"):
        for job in ("prefix", "replace"):
            path = results / f"peers-{place}-{fileSet}-{job}.json"
            if not path.exists():
                continue
            medians = {r["command"]: r["median"] for r in json.loads(path.read_text())["results"]}
            q = medians.get("Quorvane")
            f = medians.get("renameat2")
            perl = medians.get("Perl rename")
            py = medians.get("Python os.rename")
            out(f"| {place} | {fileSet} | {job} | {show(q)} | {show(f)} | {show(perl)} | {show(py)} | "
                f"{showRatio(ratio(q, perl))} | {showRatio(ratio(q, py))} | {showRatio(ratio(q, f))} |")
            limit = 0.55 if place == "shm" else 0.75
            target(f"driver ≤ {limit} × Perl rename ({place}, {fileSet}, {job})", ratio(q, perl), limit,
                   showRatio(ratio(q, perl)))
out("")

exfatRuns = [(fileSet, job) for fileSet, job in (("mixed", "prefix"), ("mixed", "replace"), ("plain", "prefix"), ("camera", "case"))
             if (results / f"exfat-{fileSet}-{job}.json").exists()]
if exfatRuns:
    out("## exFAT through FUSE (3,000 files, a fresh file set for every run, the commands interleaved)")
    out("")
    out("An image file on a loop device, made with `mkfs.exfat` and mounted with `mount.exfat-fuse`, as many "
        "desktops mount a card (`bench/exfat.sh`): it folds case and refuses `RENAME_NOREPLACE` and hard links. "
        "The camera set is `IMG_0001.JPG` … each holding its own name, renamed `IMG` → `img`: a change of case, "
        "which Perl's `rename` refuses as \"already exists\" unless forced (`-f`, as here).")
    out("")
    out("| set | job | Quorvane driver | Perl `rename` | Python `os.rename` | Quorvane / Perl | Quorvane / Python |")
    out("|---|---|---:|---:|---:|---:|---:|")
    for fileSet, job in exfatRuns:
        medians = {r["command"]: r["median"] for r in json.loads((results / f"exfat-{fileSet}-{job}.json").read_text())["results"]}
        q = medians.get("Quorvane")
        perl = medians.get("Perl rename")
        py = medians.get("Python os.rename")
        out(f"| {fileSet} | {job} | {show(q)} | {show(perl)} | {show(py)} | {showRatio(ratio(q, perl))} | {showRatio(ratio(q, py))} |")
        target(f"driver ≤ 1.0 × Perl rename (exFAT, {fileSet}, {job})", ratio(q, perl), 1.0, showRatio(ratio(q, perl)))
    calls = results / "exfat-syscalls.txt"
    if calls.exists():
        out("")
        out("System calls of the whole job (`strace -f -c`), and the card's checks:")
        out("")
        for line in calls.read_text().splitlines():
            out(f"- {line}")
            if "rename family" in line:
                perFile = float(line.split("rename family ")[1].split()[0])
                target(f"≤ 2.2 rename-family calls a file (exFAT, {line.split(':')[0]})", perFile, 2.2, f"{perFile:.3f}")
    out("")

rss = (results / "rss.txt").read_text().split() if (results / "rss.txt").exists() else []
peak = int(rss[1]) / 1024 if len(rss) >= 2 else None
out("## Peak memory")
out("")
out(f"A whole session in one process (the driver: load 100,000 files in a folder whose path is 40 "
    f"characters long, move them across, preview, rename, refresh): peak RSS "
    f"{'–' if peak is None else f'{peak:.1f} MiB'}.")
out("")
target("peak RSS ≤ 32 MiB for 100,000 files", peak, 32, "–" if peak is None else f"{peak:.1f} MiB")

window = results / "window.txt"
out("## The window (offscreen)")
out("")
if window.exists() and window.read_text().strip():
    figures = {}
    for line in window.read_text().splitlines():
        measure, count, ms = line.split()
        figures.setdefault((measure, int(count)), []).append(float(ms))
    keys = (("window-keystroke", "Text2"), ("window-keystroke-suffix", "Text3"),
            ("window-keystroke-replace", "Text4"))
    def shownMedian(values):
        return '–' if not values else f'{statistics.median(values):.2f} ms'
    windowSizes = sizes + [1000000]
    out("| files | " + " | ".join(f"keystroke in {box}: names in view / marks" for _, box in keys) +
        " | \">>\" to the next paint of List1 | peak RSS |")
    out("|---:|---:|---:|---:|---:|---:|")
    for n in windowSizes:
        cells = [shownMedian(figures.get((measure, n))) + " / " +
                 shownMedian(figures.get((measure + "-marks", n))) for measure, _ in keys]
        cells.append(shownMedian(figures.get(("window-move-all", n))))
        rss = figures.get(("window-peak-rss-mib", n))
        cells.append("–" if not rss else f"{max(rss):.0f} MiB")
        out(f"| {n:,} | " + " | ".join(cells) + " |")
    def medianTarget(what, values, limit):
        target(what, values and statistics.median(values), limit, shownMedian(values))
    for measure, box in keys:
        medianTarget(f"keystroke in {box} ≤ 16 ms to the next paint", figures.get((measure, 100000)), 16)
    medianTarget("\">>\" ≤ 100 ms to the next paint", figures.get(("window-move-all", 100000)), 100)
    for measure, box in keys:
        medianTarget(f"keystroke in {box} at 1,000,000: names in view ≤ 16 ms",
                     figures.get((measure, 1000000)), 16)
        medianTarget(f"keystroke in {box} at 1,000,000: marks ≤ 250 ms",
                     figures.get((measure + "-marks", 1000000)), 250)
    medianTarget("\">>\" at 1,000,000 ≤ 50 ms to the next paint", figures.get(("window-move-all", 1000000)), 50)
    fw = figures.get(("first-paint-window", 0))
    fe = figures.get(("first-paint-empty", 0))
    if fw and fe:
        r = statistics.median(fw) / statistics.median(fe)
        out("")
        out(f"From `main` to the first paint ({len(fw)} processes each): Form1 {statistics.median(fw):.1f} ms, "
            f"an empty QMainWindow {statistics.median(fe):.1f} ms, ratio {r:.2f} ×.")
        target("first paint ≤ 1.3 × an empty QMainWindow", r, 1.3, f"{r:.2f} ×")
        fl = figures.get(("first-paint-labelled", 0))
        if fl:
            rl = statistics.median(fw) / statistics.median(fl)
            out(f"The same QMainWindow with one caption (\"执行\" in a QLabel) takes {statistics.median(fl):.1f} ms: "
                f"its first text starts the font system (fontconfig reads its configuration, the CJK faces are opened), "
                f"which the empty window never does. Form1 against it: {rl:.2f} ×.")
            target("first paint ≤ 1.3 × a QMainWindow with one caption", rl, 1.3, f"{rl:.2f} ×")
else:
    out("Not measured in this run: the window did not build.")
    for what in ("keystroke in Text2 ≤ 16 ms to the next paint",
                 "keystroke in Text3 ≤ 16 ms to the next paint",
                 "keystroke in Text4 ≤ 16 ms to the next paint", "\">>\" ≤ 100 ms to the next paint",
                 "\">>\" at 1,000,000 ≤ 50 ms to the next paint",
                 "first paint ≤ 1.3 × an empty QMainWindow"):
        target(what, None, 0, "–")
out("")

out("## Targets")
out("")
out("| target | measured | |")
out("|---|---:|---|")
for what, text, verdict in targets:
    out(f"| {what} | {text} | {verdict} |")
out("")

text = "\n".join(lines)
output.parent.mkdir(parents=True, exist_ok=True)
output.write_text(text + "\n")
print(text)
