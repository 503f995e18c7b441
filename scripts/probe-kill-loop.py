#!/usr/bin/env python3
"""Kills writers of the preference store with SIGKILL at random moments and checks what survives.

Part one kills the store's own writer (quendral_prefs_probe), which prints every value once its
commit has returned: no printed value may be missing afterwards, the wallet and the tally (always
written together in one batch) must agree, and the file must pass SQLite's integrity check. Part
two kills the game itself while the autopilot plays the first level and checks the same of its
store: a sound file of ours, and the run's coins in the wallet and the tally alike.

    python3 scripts/probe-kill-loop.py [--build build/asan] [--writer-kills 200] [--game-kills 50]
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


def kill_after(proc, seconds, lines):
    """Reads the process's lines for `seconds`, then kills it; returns the last line read."""
    last = None
    deadline = time.monotonic() + seconds
    os.set_blocking(proc.stdout.fileno(), False)
    buffered = b""
    while time.monotonic() < deadline and proc.poll() is None:
        chunk = proc.stdout.read()
        if chunk:
            buffered += chunk
            *done, buffered = buffered.split(b"\n")
            if done:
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/asan")
    parser.add_argument("--writer-kills", type=int, default=200)
    parser.add_argument("--game-kills", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="quendral-kill-") as work:
        figures = writer_kills(args.build, args.writer_kills, rng, work)
        figures += game_kills(args.build, args.game_kills, rng, work)
    print("kill loop: " + ", ".join(f"{name} {count}" for name, count in figures))
    failures = sum(count for name, count in figures if name in ("values lost", "torn batches", "damaged stores",
                                                                "torn wins", "damaged game stores"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
