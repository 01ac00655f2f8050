#!/usr/bin/env python3
"""What a player who listens hears of two whole games, played by ear
(--accessible) beside the plain game, as a screen reader would read the text
line by line:

1. two players, a draw: moves 5 1 9 3 2 8 4 6 7;
2. one player against the computer at medium, seed 5: moves 5 1 9 3 7 2 4 6 8
   q, refusals included.

Words are what holds a letter or a digit (the grid's bars and underscores
aside). Where espeak-ng is installed, the seconds it takes to speak each text
at its default rate are given too; the goal is at most a quarter of the plain
game's words, and of its seconds.

    cmake --build build --target tictactoe && bench/speech.py build
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

build = sys.argv[1] if len(sys.argv) > 1 else "build"
game = os.path.abspath(os.path.join(build, "tictactoe"))
games = [
    ("two players, a draw", [], "5 1 9 3 2 8 4 6 7\n"),
    ("one player, medium, seed 5", ["-cO", "-lm", "-s5"], "5\n1\n9\n3\n7\n2\n4\n6\n8\nq\n"),
]
espeak = shutil.which("espeak-ng")


def text_of(args, moves):
    env = dict(os.environ, TERM="dumb")
    env.pop("ACCESSIBLE", None)
    return subprocess.run([game] + args, input=moves.encode(), stdout=subprocess.PIPE,
                          env=env, check=False).stdout.decode()


def words(text):
    return sum(1 for w in text.split() if re.search(r"[A-Za-z0-9]", w))


def seconds(text):
    """How long espeak-ng takes to say `text`, read line by line."""
    with tempfile.TemporaryDirectory() as work:
        said = os.path.join(work, "said.wav")
        subprocess.run([espeak, "-w", said, "--stdin"], input=text.encode(), check=True)
        with wave.open(said) as w:
            return w.getnframes() / w.getframerate()


print(f"{'game':<28} {'plain':>14} {'by ear':>14} {'ratio':>7}")
for name, args, moves in games:
    plain, heard = text_of(args, moves), text_of(["--accessible"] + args, moves)
    w = (words(plain), words(heard))
    print(f"{name:<28} {w[0]:>8} words {w[1]:>8} words {w[1] / w[0]:7.2f}")
    if espeak:
        s = (seconds(plain), seconds(heard))
        print(f"{'':<28} {s[0]:>10.1f} s   {s[1]:>10.1f} s   {s[1] / s[0]:7.2f}")
if not espeak:
    print("espeak-ng is not installed (Debian and Ubuntu: espeak-ng): no seconds of speech")
