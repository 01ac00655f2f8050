#!/usr/bin/env python3
"""What a player who listens hears of two whole games, played by ear
(--accessible) beside the plain game, as a screen reader would read the text
line by line:

1. two players, a draw: moves 5 1 9 3 2 8 4 6 7;
2. one player against the computer at medium, seed 5: moves 5 1 9 3 7 2 4 6 8
   q, refusals included.

Words are what holds a letter or a digit (the grid's bars and underscores
aside). Where espeak-ng is installed, the seconds it takes to speak each text
at its default rate are given too, and by ear those of the whole opening
(every line before the first prompt: the game, the boxes, the keys, and who
plays which mark and starts), of the longest turn (a move's line: the prompt
and the move, or the computer's move) and of the longest refusal, which says
what was typed, why, and the keys. The goals: a turn in at most 2 s, a
refusal with its prompt in at most 4 s; by ear, the draw in at most 0.30 of
the plain game's seconds, the game with refusals in at most 0.35.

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


def turns(text):
    """The lines of a game by ear that say a move."""
    return [line for line in text.splitlines()
            if re.match(r"^([XO]: |Computer )[1-9] [a-z]", line)]


def refusals(text):
    """The lines of a game by ear that refuse an answer."""
    return [line for line in text.splitlines() if line.endswith(". 1 to 9, b or q.")]


def opening(text):
    """The lines of a game by ear before its first prompt."""
    lines = []
    for line in text.splitlines():
        if re.match(r"^[XO]: ", line):
            break
        lines.append(line)
    return lines


print(f"{'game':<28} {'plain':>14} {'by ear':>14} {'ratio':>7}")
for name, args, moves in games:
    plain, heard = text_of(args, moves), text_of(["--accessible"] + args, moves)
    w = (words(plain), words(heard))
    print(f"{name:<28} {w[0]:>8} words {w[1]:>8} words {w[1] / w[0]:7.2f}")
    if espeak:
        s = (seconds(plain), seconds(heard))
        print(f"{'':<28} {s[0]:>10.1f} s   {s[1]:>10.1f} s   {s[1] / s[0]:7.2f}")
        first = opening(heard)
        longest = max(turns(heard), key=lambda line: seconds(line + "\n"))
        print(f"{'':<28} by ear, the whole opening ({len(first)} lines) "
              f"{seconds(chr(10).join(first) + chr(10)):.1f} s; "
              f"the longest turn {seconds(longest + chr(10)):.1f} s: {longest}")
        if refusals(heard):
            worst = max(refusals(heard), key=lambda line: seconds(line + "\n"))
            print(f"{'':<28} by ear, the longest refusal {seconds(worst + chr(10)):.1f} s: {worst}")
if not espeak:
    print("espeak-ng is not installed (Debian and Ubuntu: espeak-ng): no seconds of speech")
