#!/usr/bin/env python3
"""Whole-process costs of the game, each measured side by side with a baseline.

1. A whole game (moves 1 4 2 5 3, output to /dev/null) against starting the
   C++ hello-world built with the same flags (bench/hello.cpp).
2. One million unreadable lines against sed rewriting the same lines into the
   same answer ("Invalid Move" and the next prompt for each line).

Runs alternate between the two commands so that both see the same machine
state; the figures are medians. Build with the bench preset first:

    cmake --workflow --preset bench && bench/compare.py build-bench [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
game = os.path.abspath(os.path.join(build, "tictactoe"))
hello = os.path.abspath(os.path.join(build, "bench", "hello"))
prompt = b"\tPlayer - 1 [X] turn : "


def timed(argv, stdin_path):
    """Seconds from spawning argv, input from stdin_path and output to /dev/null, to its end."""
    with open(stdin_path, "rb") as fin, open(os.devnull, "wb") as fout:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, fin.fileno(), 0),
                                           (os.POSIX_SPAWN_DUP2, fout.fileno(), 1),
                                           (os.POSIX_SPAWN_DUP2, fout.fileno(), 2)])
        os.waitpid(pid, 0)
        return time.perf_counter() - start


def side_by_side(a, b, stdin_path, n):
    ta, tb = [], []
    for _ in range(n):
        ta.append(timed(a, stdin_path))
        tb.append(timed(b, stdin_path))
    return statistics.median(ta), statistics.median(tb)


with tempfile.TemporaryDirectory() as tmp:
    moves = os.path.join(tmp, "moves")
    with open(moves, "wb") as f:
        f.write(b"1\n4\n2\n5\n3\n")
    g, h = side_by_side([game], [hello], moves, runs)
    print(f"whole game     {g * 1e6:8.0f} us   hello-world {h * 1e6:8.0f} us   "
          f"ratio {g / h:.3f}   (median of {runs} each)")

    junk = os.path.join(tmp, "junk")
    with open(junk, "wb") as f:
        f.write(b"not a number\n" * 1_000_000)
    sed = ["/bin/sed", "s/.*/" + prompt.decode() + "Invalid Move/"]
    game_out = subprocess.run([game], stdin=open(junk, "rb"), capture_output=True).stdout
    sed_out = subprocess.run(sed, stdin=open(junk, "rb"), capture_output=True).stdout
    if not game_out.endswith(b"\n" + sed_out + prompt + b"\n"):
        sys.exit("the game and sed do not give the same answer to the junk lines")
    g, s = side_by_side([game], sed, junk, 11)
    print(f"1M junk lines  {g * 1e3:8.1f} ms   sed         {s * 1e3:8.1f} ms   "
          f"ratio {g / s:.3f}   (median of 11 each)")
