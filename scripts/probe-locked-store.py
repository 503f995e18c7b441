#!/usr/bin/env python3
"""Plays the first level while another program holds the store's write lock now and then, and
checks that a won run's progress reached the disk, or that the run said it did not.

Each round plays Level_1 with the autopilot from an empty save while a second connection takes the
database's write lock for a second at a time, with free gaps between. A run that ends with
outcome=won must either have Level2 and its coins (the wallet and the tally alike) on the disk, or
print saved=no and exit non-zero. A last round keeps the store locked for the whole run: it must
print saved=no and exit with status 3.

    python3 scripts/probe-locked-store.py [--build build/asan] [--rounds 10]
"""
import argparse
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


def run_game(game, data, seed):
    return subprocess.Popen([game, "--headless", "--scene", "Level_1", "--autoplay", "--frames", "30000",
                             "--seed", str(seed), "--data-dir", data],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def make_store(game, data):
    subprocess.run([game, "--headless", "--frames", "1", "--data-dir", data], capture_output=True, check=True)
    return os.path.join(data, "prefs.db")


def hold_lock(db, stop, rng, always):
    con = sqlite3.connect(db, isolation_level=None, timeout=5)
    locked_for = 0.0
    while not stop.is_set():
        con.execute("BEGIN IMMEDIATE")
        start = time.monotonic()
        stop.wait(None if always else 1.0)
        con.execute("COMMIT")
        locked_for += time.monotonic() - start
        if not always:
            stop.wait(rng.uniform(0.2, 1.5))
    con.close()
    return locked_for


def progress_saved(db):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    values = dict(con.execute("SELECT key, value FROM prefs").fetchall())
    con.close()
    # The run's coins (perhaps none) are in the wallet and the tally alike.
    wallet = values.get("WALLET_MONEY")
    ok = values.get("Level2") == 1 and wallet is not None and wallet == values.get("INGAME_COLLECTED_MONEY")
    if not ok:
        print(f"  on the disk: {values}")
    return ok


def round_of(game, work, n, rng, always):
    data = os.path.join(work, f"round{n}")
    db = make_store(game, data)
    stop = threading.Event()
    locker = threading.Thread(target=hold_lock, args=(db, stop, rng, always))
    locker.start()
    proc = run_game(game, data, n)
    out, err = proc.communicate(timeout=600)
    stop.set()
    locker.join()
    line = out.strip().splitlines()[-1] if out.strip() else ""
    unsaved = " saved=no" in line
    if always:
        ok = unsaved and proc.returncode == 3
    elif "outcome=won" not in line:
        ok = unsaved == (proc.returncode != 0)  # nothing to check but honesty
    else:
        ok = (unsaved and proc.returncode != 0) or (not unsaved and proc.returncode == 0 and progress_saved(db))
    if not ok:
        print(f"  round {n}: exit {proc.returncode}, '{line}'\n{err[-500:]}")
    return ok, unsaved, "outcome=won" in line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/asan")
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    game = os.path.join(args.build, "quendral")
    failures = won = unsaved = 0
    with tempfile.TemporaryDirectory(prefix="quendral-locked-") as work:
        for n in range(args.rounds + 1):
            ok, said_unsaved, was_won = round_of(game, work, n, rng, always=(n == args.rounds))
            failures += not ok
            won += was_won
            unsaved += said_unsaved
    print(f"locked store: runs {args.rounds + 1} (the last locked throughout), won {won}, "
          f"said saved=no {unsaved}, failures {failures}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
