#!/usr/bin/env python3
"""Whole-process costs of the game, each measured side by side with a baseline.

1. A whole game (moves 1 4 2 5 3, output to /dev/null) against starting the
   C++ hello-world built with the same flags (bench/hello.cpp).
2. A whole game against the computer at its hardest, every move worked out
   afresh in the process, against the two-player game of 1: once as O (seed
   42), once as X (seed 7), where its first move weighs every game there is.
3. One million unreadable lines against sed rewriting the same lines into the
   same answer ("Invalid Move" and the next prompt for each line).
4. Where valgrind is installed, the instructions the games of 2 execute,
   whole processes, against the two-player game's, and those of a game by
   ear (--accessible), the two players' draw of bench/speech.py and the
   game against hard as O, against the same games on the screen: the same on
   every run, however busy the machine.

Runs alternate between the two commands so that both see the same machine
state; the figures are medians. Build with the bench preset first:

    cmake --workflow --preset bench && bench/compare.py build-bench [runs]
"""
import os
import re
import shutil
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


def report(what, a, b, baseline, n, unit=1e6, unit_name="us"):
    print(f"{what:<27} {a * unit:8.0f} {unit_name}   {baseline:<14} {b * unit:8.0f} {unit_name}   "
          f"ratio {a / b:.3f}   (median of {n} each)")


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


def instructions(argv, stdin_path):
    """Instructions executed by argv, whole process, input from stdin_path, as callgrind counts them."""
    with open(stdin_path, "rb") as fin, tempfile.NamedTemporaryFile() as out:
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name] + argv,
                             stdin=fin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return int(re.search(rb"Collected : (\d+)", run.stderr).group(1))


def side_by_side(a, b, stdin_path, n, b_stdin_path=None):
    ta, tb = [], []
    for _ in range(n):
        ta.append(timed(a, stdin_path))
        tb.append(timed(b, b_stdin_path or stdin_path))
    return statistics.median(ta), statistics.median(tb)


with tempfile.TemporaryDirectory() as tmp:
    moves = os.path.join(tmp, "moves")
    with open(moves, "wb") as f:
        f.write(b"1\n4\n2\n5\n3\n")
    g, h = side_by_side([game], [hello], moves, runs)
    report("whole game", g, h, "hello-world", runs)

    against_o = os.path.join(tmp, "against_o")
    with open(against_o, "wb") as f:
        f.write(b"5\n9\n7\n6\n")
    against_x = os.path.join(tmp, "against_x")
    with open(against_x, "wb") as f:
        f.write(b"5\n1\n7\n6\n")
    hard = [("hard as O", ["--computer=O", "--seed=42"], against_o),
            ("hard as X", ["--computer=X", "--seed=7"], against_x)]
    for what, args, path in hard:
        c, g = side_by_side([game] + args, [game], path, runs, moves)
        report("game against " + what, c, g, "two players", runs)

    junk = os.path.join(tmp, "junk")
    with open(junk, "wb") as f:
        f.write(b"not a number\n" * 1_000_000)
    sed = ["/bin/sed", "s/.*/" + prompt.decode() + "Invalid Move/"]
    game_out = subprocess.run([game], stdin=open(junk, "rb"), capture_output=True).stdout
    sed_out = subprocess.run(sed, stdin=open(junk, "rb"), capture_output=True).stdout
    if not game_out.endswith(b"\n" + sed_out + prompt + b"\n"):
        sys.exit("the game and sed do not give the same answer to the junk lines")
    g, s = side_by_side([game], sed, junk, 11)
    report("1M junk lines", g, s, "sed", 11, 1e3, "ms")

    if shutil.which("valgrind"):
        base = instructions([game], moves)
        for what, args, path in hard:
            n = instructions([game] + args, path)
            print(f"{'instructions, ' + what:<27} {n:9d}   two players    {base:9d}   ratio {n / base:.3f}")
        draw = os.path.join(tmp, "draw")
        with open(draw, "wb") as f:
            f.write(b"5\n1\n9\n3\n2\n8\n4\n6\n7\n")
        for what, args, path in [("a draw", [], draw), ("hard as O", hard[0][1], against_o)]:
            on_screen = instructions([game] + args, path)
            n = instructions([game, "--accessible"] + args, path)
            print(f"{'by ear, ' + what:<27} {n:9d}   on the screen  {on_screen:9d}   ratio {n / on_screen:.3f}")
