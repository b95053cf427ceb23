#!/usr/bin/env python3
"""Prints the table of speed goals from the JSON files that scripts/bench.sh writes into one
directory: each measure, its goal and the figure of this run. Ratios compare benchmarks of the
same run. A measure whose benchmarks did not run reads "not run"."""
import json
import pathlib
import re
import statistics
import sys


def load(directory):
    """Median CPU time in nanoseconds of every benchmark, keyed by program and benchmark name."""
    times = {}
    for path in pathlib.Path(directory).glob("*.json"):
        runs, medians = {}, {}
        for bench in json.loads(path.read_text()).get("benchmarks", []):
            aggregate = bench.get("run_type") == "aggregate"
            if aggregate and bench.get("aggregate_name") != "median":
                continue
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[bench.get("time_unit", "ns")]
            # Manual-time benchmarks measure the frame, not the thread's CPU: take their real time.
            key = "real_time" if bench["name"].endswith("/manual_time") else "cpu_time"
            value = bench[key] * scale
            if aggregate:
                medians[bench["run_name"]] = value
            else:
                runs.setdefault(bench["run_name"], []).append(value)
        # Programs that repeat their benchmarks report the median themselves.
        runs.update({name: [value] for name, value in medians.items()})
        for name, values in runs.items():
            plain = re.sub(r"/(repeats:\d+|manual_time)", "", name)
            times[(path.stem, plain)] = statistics.median(values)
    return times


def main(directory):
    times = load(directory)

    def t(program, name):
        return times.get((program, name))

    def ns(value):
        if value is None:
            return None
        if value >= 1e6:
            return f"{value / 1e6:.3f} ms"
        if value >= 1e3:
            return f"{value / 1e3:.2f} us"
        return f"{value:.0f} ns"

    def ratio(a, b):
        return None if a is None or b is None else f"{a / b:.2f}x"

    def inverse_ratio(a, b):
        return None if a is None or b is None else f"{b / a:.0f}x"

    def slowest(program, names):
        values = [t(program, n) for n in names]
        return None if None in values or not values else max(values)

    def per_window():
        few = t("bench_display", "BM_ComposeChangeAmongSmallWindows/small:0")
        many = t("bench_display", "BM_ComposeChangeAmongSmallWindows/small:64")
        return None if few is None or many is None else ns((many - few) / 64)

    key_frame = t("bench_lock_sdl", "BM_KeyInPasswordBoxToFrame") or t("bench_lock", "BM_KeyInPasswordBoxToFrame")
    looks = [f"BM_CxButtonDrawItem/w:75/h:23/look:{look}" for look in range(4)]
    idle = pathlib.Path(directory, "host_idle.txt")
    rows = [
        ("key in the password box to its composed frame (SDL when run)", "under 0.05 ms", ns(key_frame)),
        ("lock command to the dialog's first composed frame", "under 0.3 ms",
         ns(t("bench_lock", "BM_LockCommandToFirstFrame"))),
        ("hooked key event end to end", "under 150 ns", ns(t("bench_bus", "BM_HookedKeyEvent"))),
        ("RadialShade 75 x 23 against the GetPixel/SetPixel loop", "at least 60x",
         inverse_ratio(t("bench_cxbitmap", "BM_RadialShade/75/23"),
                       t("bench_cxbitmap", "BM_RadialShadeGetSetPixel/75/23"))),
        ("RadialShade 800 x 600 against the GetPixel/SetPixel loop", "(for comparison)",
         inverse_ratio(t("bench_cxbitmap", "BM_RadialShade/800/600"),
                       t("bench_cxbitmap", "BM_RadialShadeGetSetPixel/800/600"))),
        ("CxButton::DrawItem 75 x 23, slowest look", "under 5 us", ns(slowest("bench_cxbutton", looks))),
        ("DrawTextA of a 20-character GBK caption, cached glyphs", "under 4 us",
         ns(t("bench_text", "BM_DrawTextCachedGlyphs"))),
        ("Fill 1920 x 1080 against memset", "within 1.1x",
         ratio(t("bench_cxbitmap", "BM_Fill"), t("bench_cxbitmap", "BM_Memset"))),
        ("composition cost per extra small window on screen", "under 0.2 us", per_window()),
        ("host idle in a real window under Xvfb", "under 0.3% CPU, at most 4 threads, under 40 MB",
         idle.read_text().strip() if idle.exists() else None),
    ]
    width = max(len(row[0]) for row in rows)
    goal_width = max(len(row[1]) for row in rows)
    print(f"{'measure':<{width}}  {'goal':<{goal_width}}  now")
    for measure, goal, now in rows:
        print(f"{measure:<{width}}  {goal:<{goal_width}}  {now or 'not run'}")


if __name__ == "__main__":
    main(sys.argv[1])
