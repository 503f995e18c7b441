#!/usr/bin/env python3
"""The benchmark report (scripts/bench.sh builds and calls it): measures the game and prints a table,
and keeps every figure as JSON.

  - headless, per scene: a frame's cost and allocations with the autopilot playing (the play-frame
    benchmark, median of three), the game's start-up to its first frame (the wall time of a
    one-frame run) and its peak resident memory over FRAMES autopiloted frames;
  - rendered at 1280x720 under Xvfb (bench/window/measure.sh): the processor time a frame of the game
    and of an empty clear-and-swap frame (bench/window/floor.c) measured in the same run, the frame
    rate, peak memory and the time to the first frame shown;
  - from the Google Benchmark programs: scene switch frames, a play frame per scene, the allocations
    of a steady frame, and the start-up to the first drawn frame.

    python3 scripts/bench-report.py --build build/bench [--frames 1200] [--json FILE] [--no-window]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = ["Splash", "MainMenu", "StoryMenu", "Shop", "CharacterCreation", "Level_1", "Level_4",
          "Endless", "Endless_Harder", "Level_12", "Level_16"]
WINDOW_SCENES = ["Splash", "Level_1", "Endless"]
BENCH_FILTER = ("BM_SceneSwitchFrame|BM_PlayFrame|BM_EndlessFrameWithHudAndDrops|BM_HudHeadlessFrame|"
                "BM_StartupToFirstDrawnFrame|BM_EmptyFrameClearAndSwap")


def run_game(game, scene, frames, work):
    """Processor seconds, wall seconds, peak resident KiB and the summary line of one headless run."""
    data = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    start = time.monotonic()
    proc = subprocess.Popen([game, "--headless", "--scene", scene, "--autoplay", "--frames", str(frames),
                             "--seed", "1", "--data-dir", data], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env)
    out = proc.stdout.read().decode().strip()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    shutil.rmtree(data, ignore_errors=True)
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss, out, os.waitstatus_to_exitcode(status)


def headless(game, frames, work):
    rows = []
    for scene in SCENES:
        _, wall1, _, _, _ = run_game(game, scene, 1, work)
        _, _, rss, line, status = run_game(game, scene, frames, work)
        rows.append({"scene": scene, "start_to_first_frame_ms": wall1 * 1000.0, "peak_rss_mib": rss / 1024.0,
                     "status": status, "run": line})
    return rows


def play_frames(rows, marks):
    """The play-frame benchmark's figures joined to the headless rows, by scene."""
    by_scene = {"Level_12": "ThirdDragon", "Level_16": "LastDragon"}
    for row in rows:
        name = f"BM_PlayFrame/{by_scene.get(row['scene'], row['scene'])}/"
        for b in marks:
            if b["name"].startswith(name) and b["name"].endswith("_median"):
                row["frame_us"] = b["cpu"]
                row["allocs_per_frame"] = b.get("allocs/frame")


def measure(label, command, out, env=None):
    """bench/window/measure.sh on one command: its figures as a dict (empty when it failed)."""
    script = os.path.join(ROOT, "bench", "window", "measure.sh")
    result = subprocess.run(["bash", script, "-n", "1", "-l", label, "-o", out, "--"] + command,
                            capture_output=True, text=True, env=dict(os.environ, **(env or {})))
    median = os.path.join(out, label + ".median")
    if result.returncode != 0 or not os.path.exists(median):
        print(f"  {label}: not measured ({result.stderr.strip()[-200:]})", file=sys.stderr)
        return {}
    return {k: float(v) for k, v in (t.split("=") for t in open(median).read().split())}


def window(game, frames, work):
    if not shutil.which("xvfb-run"):
        print("  no xvfb-run: the rendered rows are left out", file=sys.stderr)
        return []
    out = os.path.join(work, "window")
    os.makedirs(out, exist_ok=True)
    floor = os.path.join(out, "floor")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "epoxy"], capture_output=True,
                           text=True, check=True).stdout.split()
    subprocess.run(["gcc", "-O2", "-o", floor, os.path.join(ROOT, "bench", "window", "floor.c")] + flags + ["-lm"],
                   check=True)
    rows = [dict(measure("floor_clear", [floor, "clear", str(frames)], out), program="empty clear-and-swap")]
    for scene in WINDOW_SCENES:
        figures = measure("game_" + scene, [game, "--scene", scene, "--autoplay", "--frames", str(frames),
                                            "--seed", "1", "--data-dir", "@RUN@/data"], out)
        rows.append(dict(figures, program=scene))
    return rows


def benchmarks(bench, work):
    if not os.path.exists(bench):
        print(f"  no {bench}: the benchmark rows are left out", file=sys.stderr)
        return []
    out = os.path.join(work, "bench.json")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    subprocess.run([bench, "--benchmark_filter=" + BENCH_FILTER, "--benchmark_out=" + out,
                    "--benchmark_out_format=json", "--benchmark_report_aggregates_only=true"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    if not os.path.exists(out):
        return []
    rows = []
    for b in json.load(open(out))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        row = {"name": b["name"], "label": b.get("label", ""), "real": b["real_time"], "cpu": b["cpu_time"],
               "unit": b["time_unit"]}
        for key in ("allocs/frame", "allocs/iter", "objects"):
            if key in b:
                row[key] = b[key]
        if "error_message" in b:
            row["error"] = b["error_message"]
        rows.append(row)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--frames", type=int, default=1200)
    parser.add_argument("--json", default=None)
    parser.add_argument("--no-window", action="store_true")
    args = parser.parse_args()
    game = os.path.join(args.build, "quendral")
    report = {"date": time.strftime("%Y-%m-%dT%H:%M:%S"), "load": open("/proc/loadavg").read().split()[:3],
              "frames": args.frames}
    with tempfile.TemporaryDirectory(prefix="quendral-bench-") as work:
        report["headless"] = headless(game, args.frames, work)
        report["window"] = [] if args.no_window else window(game, args.frames, work)
        report["benchmarks"] = benchmarks(os.path.join(args.build, "quendral_bench"), work)
        play_frames(report["headless"], report["benchmarks"])

    print(f"\nHeadless, per scene with the autopilot (load {' '.join(report['load'])}); peak memory over {args.frames} frames")
    print(f"{'scene':18s} {'frame_us':>9s} {'allocs':>7s} {'start_ms':>9s} {'rss_MiB':>8s}  run")
    for r in report["headless"]:
        allocs = r.get("allocs_per_frame")
        print(f"{r['scene']:18s} {r.get('frame_us', float('nan')):9.1f} {'' if allocs is None else f'{allocs:7.1f}':>7s} "
              f"{r['start_to_first_frame_ms']:9.0f} {r['peak_rss_mib']:8.1f}  {r['run']}")
    if report["window"]:
        print("\nRendered at 1280x720 under Xvfb (processor time of all threads a frame; the X server's beside it)")
        print(f"{'program':22s} {'cpu_ms':>7s} {'main_ms':>8s} {'xvfb_ms':>8s} {'fps':>6s} {'p99_ms':>7s} {'rss_MiB':>8s} {'first_ms':>9s}")
        for r in report["window"]:
            g = lambda k: r.get(k, float("nan"))
            print(f"{r['program']:22s} {g('cpu_ms_per_frame'):7.2f} {g('main_ms_per_frame'):8.2f} "
                  f"{g('xvfb_ms_per_frame'):8.2f} {g('fps'):6.1f} {g('p99_ms'):7.2f} {g('peak_rss_mb'):8.1f} "
                  f"{g('first_frame_ms'):9.0f}")
    if report["benchmarks"]:
        print("\nBenchmarks (median where repeated)")
        print(f"{'benchmark':58s} {'time':>10s} {'allocs/frame':>13s}")
        for r in report["benchmarks"]:
            allocs = r.get("allocs/frame", r.get("allocs/iter"))
            name = r["name"] + (f" [{r['label']}]" if r["label"] else "")
            time_text = "skipped" if "error" in r else f"{r['cpu']:.3f} {r['unit']}"
            print(f"{name:58s} {time_text:>10s} {'' if allocs is None else f'{allocs:13.1f}'}")
    path = args.json or os.path.join(args.build, "bench-report.json")
    with open(path, "w") as f:
        json.dump(report, f, indent=2)
    print(f"\nkept as {path}")
    failed = [r["scene"] for r in report["headless"] if r["status"] != 0]
    if failed:
        print("runs that failed: " + ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
