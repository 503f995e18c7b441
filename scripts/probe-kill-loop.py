#!/usr/bin/env python3
"""Kills writers of the preference store with SIGKILL at random moments and checks what survives.

Part one kills the store's own writer (quendral_prefs_probe), which prints every value once its
commit has returned: no printed value may be missing afterwards, the wallet and the tally (always
written together in one batch) must agree, and the file must pass SQLite's integrity check. Part
two kills the game itself while the autopilot plays the first level and checks the same of its
store: a sound file of ours, and the run's coins in the wallet and the tally alike. Part three kills
the shopper (quendral_shop_probe), which deposits, withdraws, buys and lets interest fall due in
the game's shop scene and prints each step once it is committed; each kill is followed by a start
of the shopper on the same store: the file must pass the integrity check, nothing may be moved
aside as damaged, and the store must hold the last printed step exactly (or the one after it).

    python3 scripts/probe-kill-loop.py [--build build/asan] [--writer-kills 200] [--game-kills 50]
                                       [--shop-kills 50]
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

APPLICATION_ID = 0x514E444C


def file_is_sound(db):
    """None when the file is a sound store of ours, else what is wrong with it."""
    if not os.path.exists(db):
        return None
    try:
        con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
        check = con.execute("PRAGMA integrity_check").fetchall()
        app = con.execute("PRAGMA application_id").fetchone()[0]
        con.close()
    except sqlite3.Error as e:
        return f"cannot be read: {e}"
    if check != [("ok",)]:
        return f"integrity check: {check[:2]}"
    if app != APPLICATION_ID:
        return f"application id {app:#x}"
    return None


def kill_after(proc, seconds, lines, from_first_line=False):
    """Reads the process's lines for `seconds` (counted from its first line when `from_first_line`,
    waiting at most a minute for it), then kills it; returns the last line read."""
    last = None
    deadline = time.monotonic() + (60 if from_first_line else seconds)
    os.set_blocking(proc.stdout.fileno(), False)
    buffered = b""
    while time.monotonic() < deadline and proc.poll() is None:
        chunk = proc.stdout.read()
        if chunk:
            buffered += chunk
            *done, buffered = buffered.split(b"\n")
            if done:
                if last is None and from_first_line:
                    deadline = time.monotonic() + seconds
                last = done[-1].decode()
                lines.append(len(done))
        else:
            time.sleep(0.001)
    proc.send_signal(signal.SIGKILL)
    rest = proc.stdout.read() or b""
    proc.wait()
    done = (buffered + rest).split(b"\n")[:-1]
    return done[-1].decode() if done else last


def writer_kills(build, rounds, rng, work):
    probe = os.path.join(build, "quendral_prefs_probe")
    db = os.path.join(work, "writer", "prefs.db")
    lost = torn = damaged = writing = 0
    first = 0
    for _ in range(rounds):
        proc = subprocess.Popen([probe, "write", db, str(first)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        lines = []
        last = kill_after(proc, rng.uniform(0.0, 0.4), lines)
        if last is not None:
            writing += 1
        problem = file_is_sound(db)
        check = subprocess.run([probe, "check", db], capture_output=True, text=True)
        if problem or "[error]" in check.stderr:
            damaged += 1
            print(f"  damaged after a kill: {problem or check.stderr.strip()}")
        counter, wallet, tally = check.stdout.split()
        if last is not None and int(counter) < int(last):
            lost += 1
            print(f"  lost: {last} was committed, the store holds {counter}")
        if wallet != tally:
            torn += 1
            print(f"  torn batch: wallet {wallet}, tally {tally}")
        first = max(int(counter), int(last or -1)) + 1
    return [("writer kills", rounds), ("kills while writing", writing), ("values lost", lost),
            ("torn batches", torn), ("damaged stores", damaged)]


def store_values(db):
    if not os.path.exists(db):
        return {}
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    values = dict(con.execute("SELECT key, value FROM prefs").fetchall())
    con.close()
    return values


def game_kills(build, rounds, rng, work):
    game = os.path.join(build, "quendral")
    data = os.path.join(work, "game")
    torn = damaged = 0
    for n in range(rounds):
        proc = subprocess.Popen([game, "--headless", "--scene", "Level_1", "--autoplay", "--frames", "6000",
                                 "--seed", str(n), "--data-dir", data],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        kill_after(proc, rng.uniform(0.0, 1.5), [])
        db = os.path.join(data, "prefs.db")
        problem = file_is_sound(db)
        if problem:
            damaged += 1
            print(f"  game store damaged after a kill: {problem}")
            continue
        values = store_values(db)
        if values.get("WALLET_MONEY", 0) != values.get("INGAME_COLLECTED_MONEY", 0):
            torn += 1
            print(f"  torn win: wallet {values.get('WALLET_MONEY')}, tally {values.get('INGAME_COLLECTED_MONEY')}")
    return [("game kills", rounds), ("torn wins", torn), ("damaged game stores", damaged)]


def shop_kills(build, rounds, rng, work):
    probe = os.path.join(build, "quendral_shop_probe")
    folder = os.path.join(work, "shop")
    os.makedirs(folder, exist_ok=True)
    db = os.path.join(folder, "prefs.db")
    lost = damaged = steps = 0
    for _ in range(rounds):
        # One kill in five while the shop opens, the others while it shops (up to a few hundred steps).
        proc = subprocess.Popen([probe, "shop", db], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if rng.random() < 0.2:
            last = kill_after(proc, rng.uniform(0.0, 1.0), [])
        else:
            last = kill_after(proc, rng.uniform(0.0, 1.5), [], from_first_line=True)
        problem = file_is_sound(db)
        aside = sorted(f for f in os.listdir(folder) if not f.startswith("prefs.db"))
        if problem or aside:
            damaged += 1
            print(f"  shop store damaged after a kill: {problem or aside}")
            continue
        check = subprocess.run([probe, "check", db], capture_output=True, text=True)
        held = check.stdout.strip()
        if check.returncode != 0:
            damaged += 1
            print(f"  the store did not open clean after a kill: {check.stderr.strip()}")
        if last is None:
            continue
        printed, now = int(last.split()[0]), int(held.split()[0])
        steps = max(steps, now)
        if now < printed or now > printed + 1 or (now == printed and held != last):
            lost += 1
            print(f"  committed step lost: printed '{last}', the store holds '{held}'")
    return [("shop kills", rounds), ("shop steps", steps), ("committed steps lost", lost),
            ("damaged shop stores", damaged)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/asan")
    parser.add_argument("--writer-kills", type=int, default=200)
    parser.add_argument("--game-kills", type=int, default=50)
    parser.add_argument("--shop-kills", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="quendral-kill-") as work:
        figures = writer_kills(args.build, args.writer_kills, rng, work)
        figures += game_kills(args.build, args.game_kills, rng, work)
        figures += shop_kills(args.build, args.shop_kills, rng, work)
    print("kill loop: " + ", ".join(f"{name} {count}" for name, count in figures))
    failures = sum(count for name, count in figures if name in ("values lost", "torn batches", "damaged stores",
                                                                "torn wins", "damaged game stores",
                                                                "committed steps lost", "damaged shop stores"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
