// The words of the game played by ear (--accessible), written out once for
// every test that checks what is said: new words change this file alone.
#ifndef TICTACTOE_TESTS_SPOKEN_H
#define TICTACTOE_TESTS_SPOKEN_H

#include <string>

namespace ear {

// Who plays: a player of two ("Player 1"), or alone the person or the computer.
enum class side { player_1, player_2, you, computer };

// A box's place in words, 1 to 9.
inline std::string place(int box)
{
    static const char *const places[] = {"top-left",    "top-middle",    "top-right",
                                         "middle-left", "centre",        "middle-right",
                                         "bottom-left", "bottom-middle", "bottom-right"};
    return places[box - 1];
}

// The line through `boxes` (such as "159") named, with its boxes, to start a line.
inline std::string line(const std::string &boxes)
{
    static const struct {
        const char *boxes, *name;
    } names[] = {{"123", "Top row"},
                 {"456", "Middle row"},
                 {"789", "Bottom row"},
                 {"147", "Left column"},
                 {"258", "Middle column"},
                 {"369", "Right column"},
                 {"159", "Diagonal from top-left"},
                 {"357", "Diagonal from top-right"}};
    for (const auto &n : names)
        if (boxes == n.boxes)
            return std::string(n.name) + ", " + boxes.substr(0, 1) + ", " + boxes.substr(1, 1) +
                   ", " + boxes.substr(2, 1) + ".\n";
    return "(no line " + boxes + ")\n";
}

inline std::string who(side s, bool capital = true)
{
    switch (s) {
    case side::player_1:
        return capital ? "Player 1" : "player 1";
    case side::player_2:
        return capital ? "Player 2" : "player 2";
    case side::you:
        return capital ? "You" : "you";
    case side::computer:
        return capital ? "The computer" : "the computer";
    }
    return "";
}

// The first lines of a run: two players, or against the computer at `level`.
inline std::string opening(const std::string &level = "")
{
    return "Noughts and crosses" + (level.empty() ? "" : ", computer at " + level) +
           ".\nBoxes 1 to 9 by rows, from top left.\nb: board, u: take back, q: stop.\n";
}

// Who plays X, and `then`, and who O.
inline std::string marks(side x, side o, const std::string &then)
{
    return who(x) + (x == side::you ? " are X" : " is X") + then + who(o, false) + ", O.\n";
}

// A game's start: `game` of `games` when several are played, then who plays X
// and starts, who O.
inline std::string start(side x, side o, int game = 0, int games = 0)
{
    const std::string counted =
        games > 1 ? "Game " + std::to_string(game) + " of " + std::to_string(games) + ".\n" : "";
    return counted + marks(x, o, x == side::you ? " and start; " : " and starts; ");
}

// The prompt of the side to move with `mark`; the computer has none.
inline std::string prompt(side, char mark)
{
    return std::string(1, mark) + ": ";
}

// The move just made to `box`, by the side that plays `mark`.
inline std::string move(side s, char, int box)
{
    return (s == side::computer ? "Computer " : "") + std::to_string(box) + " " + place(box) +
           ".\n";
}

// A move taken back, the box `box`, by the computer where `computer`.
inline std::string taken_back(int box, bool computer = false)
{
    return "Took back " + std::string(computer ? "Computer " : "") + std::to_string(box) + " " +
           place(box) + ".\n";
}

// An answer refused: what was typed, as much of it as fits, why, and the keys.
inline std::string refused(const std::string &typed, const std::string &why)
{
    return typed + ": " + why + ". 1 to 9, b, u or q.\n";
}
inline std::string not_a_box(const std::string &typed)
{
    return refused(typed, "not a box");
}
// A taken box refused: `mark` holds it.
inline std::string taken(char mark, int box)
{
    return refused(std::to_string(box), std::string(1, mark) + " has it");
}

// The score by side: two players, or the person and the computer.
inline std::string score(int first, int second, int draws, bool alone = false)
{
    return (alone ? "Wins: you, " : "Wins: player 1, ") + std::to_string(first) +
           (alone ? "; the computer, " : "; player 2, ") + std::to_string(second) +
           ".\nDraws: " + std::to_string(draws) + ".\n";
}

// What b says: the nine cells row by row, a mark or a free box's number; who
// plays which mark; with several games, game `game` of `games` (none at the
// question) and the `score`.
inline std::string board(const std::string &grid, side x, side o, int game = 0, int games = 0,
                         const std::string &score = "")
{
    auto row = [&](const char *name, size_t r) {
        return std::string(name) + grid.substr(3 * r, 1) + ", " + grid.substr(3 * r + 1, 1) + ", " +
               grid.substr(3 * r + 2, 1) + ".\n";
    };
    const std::string counted =
        game > 0 ? "Game " + std::to_string(game) + " of " + std::to_string(games) + ".\n" : "";
    return row("Top row: ", 0) + row("Middle row: ", 1) + row("Bottom row: ", 2) + counted +
           marks(x, o, "; ") + score;
}

// The verdict: the winner and the lines it completed (each as "123"), or a draw.
inline std::string wins(side s, const std::string &line_1, const std::string &line_2 = "")
{
    return who(s) + (s == side::you ? " win.\n" : " wins.\n") + line(line_1) +
           (line_2.empty() ? "" : line(line_2));
}
inline const std::string draw = "Draw.\n";

// After game `game` of `games`, and after the last.
inline std::string after(int game, int games, const std::string &score)
{
    if (game == games)
        return "Final score:\n" + score;
    return "After game " + std::to_string(game) + " of " + std::to_string(games) + ":\n" + score;
}

inline const std::string stopped = "Game stopped.\n";
// The record against the computer at `level`, as a run at a terminal ends.
inline std::string record(const std::string &level, int won, int lost, int drawn)
{
    const std::string counts = std::to_string(won) + " won, " + std::to_string(lost) + " lost, " +
                               std::to_string(drawn) + " drawn.\n";
    const std::string said = "Record at " + level + ":";
    return said.size() + counts.size() <= 40 ? said + " " + counts : said + "\n" + counts;
}
// `path` as a name is said, in lines of 40 cells.
inline std::string name_said(const std::string &path)
{
    std::string said;
    for (size_t at = 0; at < path.size(); at += 40)
        said += path.substr(at, 40) + "\n";
    return said;
}
// What --record says first, before the record of each level.
inline std::string records(const std::string &path)
{
    return "Games against the computer, kept in:\n" + name_said(path);
}
// A record at `path` that the game did not write, as standard error says it:
// the reason on a line of its own, then the record's name.
inline std::string cannot_read_record(const std::string &path)
{
    return "tictactoe: cannot read the record:\nIt is no record the game wrote.\n" +
           name_said(path);
}
// The score of the `finished` games of `games`, when a run ends early.
inline std::string final_score(int finished, int games, const std::string &score)
{
    if (finished == 0)
        return "";
    return "Final score after " + std::to_string(finished) + " of " + std::to_string(games) +
           " games:\n" + score;
}
// The run stopped after `finished` of `games` games.
inline std::string stopped_after(int finished, int games, const std::string &score)
{
    return stopped + final_score(finished, games, score);
}

// The question before game `next` of `games`, at a terminal.
inline std::string question(int next, int games)
{
    return "Game " + std::to_string(next) + " of " + std::to_string(games) +
           " next. Enter, b or q? ";
}

// The messages on standard error by ear, the reason on a line of its own.
inline const std::string input_ended = "tictactoe: input ended in a game\n";
inline const std::string input_ended_between = "tictactoe: input ended between games\n";
inline std::string unreadable(const std::string &reason)
{
    return "tictactoe: cannot read input:\n" + reason + ".\n";
}
inline std::string unwritable(const std::string &reason)
{
    return "tictactoe: cannot write output:\n" + reason + ".\n";
}

// What is wrong with a command line: the reason, what was typed (or the
// option as given), what the option takes or could be, and the hint.
inline std::string wrong(const std::string &reason, const std::string &typed,
                         const std::string &detail = "")
{
    return "tictactoe: " + reason + ":\n" + typed + "\n" + detail + "Try: tictactoe --help\n";
}

} // namespace ear

#endif
