#!/usr/bin/env python3
"""Runs the game on damaged copies of its content and checks that none crashes, hangs, runs out of
memory or draws a sanitizer report: bad content is refused with a clear error or played around.

Each run copies content/, damages one scene, template or sound recipe (a hostile number, a huge
list, a wrong kind, a removed or unknown field, flipped or cut bytes) and plays a scene that uses it
headless for a few seconds.

    python3 scripts/probe-content-fuzz.py [--build build/asan] [--runs 200] [--seed 1]
"""
import argparse
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOSTILE_NUMBERS = [0, -1, 1e-30, -1e-30, 1e30, -1e30, 1e308, -1e308, 65536, 2147483648, -2147483649,
                   9.2e18, 0.5, 1e-300, 123456789]
TIMEOUT_S = 120
MEMORY_LIMIT_KB = 3 * 1024 * 1024


def strip_comments(text):
    """JSON with // and /* */ comments outside strings, as the content allows."""
    out, i, n, in_string = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def nodes(value, path=()):
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from nodes(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from nodes(v, path + (i,))


def replace(root, path, new):
    if not path:
        return new
    parent = root
    for p in path[:-1]:
        parent = parent[p]
    parent[path[-1]] = new
    return root


def mutate_tree(doc, rng):
    doc = copy.deepcopy(doc)
    path, value = rng.choice(list(nodes(doc)))
    kind = rng.random()
    if isinstance(value, bool) or not isinstance(value, (int, float, str, list, dict)) or kind < 0.1:
        new = rng.choice([None, True, "", [], {}, 7, "x" * 100000])
    elif isinstance(value, (int, float)):
        new = rng.choice(HOSTILE_NUMBERS)
    elif isinstance(value, str):
        new = rng.choice(["", "x" * 100000, value * 50, value + "\u0000", "../../etc/passwd", "\x1b[2J", 3])
    elif isinstance(value, list):
        if value and rng.random() < 0.6:
            new = value + [copy.deepcopy(rng.choice(value)) for _ in range(rng.choice([50, 500, 2000]))]
        else:
            new = [] if rng.random() < 0.5 else value[: len(value) // 2]
    else:
        new = dict(value)
        if new and rng.random() < 0.5:
            del new[rng.choice(list(new))]
        else:
            new["unexpected"] = 1
    return replace(doc, path, new)


def damage(text, rng):
    """The damaged text of one content file, and what was done to it."""
    if rng.random() < 0.8:
        try:
            doc = json.loads(strip_comments(text))
            for _ in range(rng.choice([1, 1, 2, 3])):
                doc = mutate_tree(doc, rng)
            return json.dumps(doc), "value"
        except (ValueError, RecursionError):
            pass
    data = bytearray(text.encode())
    if rng.random() < 0.5 and data:
        return bytes(data[: rng.randrange(len(data))]).decode(errors="replace"), "cut"
    for _ in range(rng.randint(1, 8)):
        if data:
            data[rng.randrange(len(data))] = rng.randrange(256)
    return bytes(data).decode(errors="replace"), "bytes"


def scene_for(relative, rng):
    if relative.startswith("scenes/") and relative != "scenes/index.json":
        return os.path.splitext(os.path.basename(relative))[0]
    return rng.choice(["Level_1", "Endless", "Splash"])


def peak_rss_watch(proc, over):
    """Kills the run when it holds more memory than the limit."""
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
            if rss > MEMORY_LIMIT_KB:
                over.append(rss)
                proc.kill()
                return
        except (OSError, StopIteration):
            return
        time.sleep(0.05)


def run_once(game, content, scene, seed, work):
    env = dict(os.environ, QUENDRAL_CONTENT=content, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
               ASAN_OPTIONS="detect_leaks=1:exitcode=86", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=87")
    proc = subprocess.Popen([game, "--headless", "--autoplay", "--scene", scene, "--frames", "300", "--seed",
                             str(seed), "--data-dir", os.path.join(work, "data")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True, errors="replace")
    over = []
    watch = threading.Thread(target=peak_rss_watch, args=(proc, over), daemon=True)
    watch.start()
    try:
        _, err = proc.communicate(timeout=TIMEOUT_S)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        return "hang", ""
    if over:
        return "memory", ""
    if "Sanitizer" in err or "runtime error:" in err or proc.returncode in (86, 87):
        return "sanitizer", err[-1500:]
    if proc.returncode < 0:
        return "crash", err[-1500:]
    if proc.returncode not in (0, 1):
        return f"exit {proc.returncode}", err[-1500:]
    return None, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/asan")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="folder that keeps the content of each failing run")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    game = os.path.abspath(os.path.join(args.build, "quendral"))
    source = os.path.join(ROOT, "content")
    files = sorted(os.path.relpath(os.path.join(d, f), source)
                   for d, _, fs in os.walk(source) for f in fs if f.endswith(".json"))
    failures = {}
    refused = 0
    with tempfile.TemporaryDirectory(prefix="quendral-fuzz-") as work:
        for n in range(args.runs):
            content = os.path.join(work, "content")
            shutil.rmtree(content, ignore_errors=True)
            shutil.copytree(source, content)
            relative = rng.choice(files)
            with open(os.path.join(content, relative), encoding="utf-8") as f:
                damaged, how = damage(f.read(), rng)
            with open(os.path.join(content, relative), "w", encoding="utf-8", errors="replace") as f:
                f.write(damaged)
            scene = scene_for(relative, rng)
            shutil.rmtree(os.path.join(work, "data"), ignore_errors=True)
            fault, log = run_once(game, content, scene, n, work)
            if fault:
                failures[fault] = failures.get(fault, 0) + 1
                print(f"  run {n}: {relative} ({how}) in {scene}: {fault}\n{log}")
                if args.keep:
                    shutil.copytree(content, os.path.join(args.keep, f"run{n}"), dirs_exist_ok=True)
    found = ", ".join(f"{k} {v}" for k, v in sorted(failures.items())) or "none"
    print(f"content fuzz: files tried {args.runs}, failures {sum(failures.values())} ({found})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
