// The texts a game is made of, written out in full, for building expected transcripts.
#ifndef TICTACTOE_TESTS_TRANSCRIPT_H
#define TICTACTOE_TESTS_TRANSCRIPT_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace text {

inline const std::string title = "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
                                 "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";
inline const std::string p1 = "\n\tPlayer - 1 [X] turn : ";
inline const std::string p2 = "\n\tPlayer - 2 [O] turn : ";
inline const std::string invalid = "Invalid Move";
inline const std::string filled = "Box already filled!n Please choose another!!\n";
inline const std::string x_wins = "\nCongratulations!Player with 'X' has won the game";
inline const std::string o_wins = "\nCongratulations!Player with 'O' has won the game";
inline const std::string drawn = "\nGAME DRAW!!!\n";
// The verdict of one of several games between two players: player 1 or 2, and the mark.
inline std::string won_by(int player, char mark)
{
    return "\nCongratulations! Player - " + std::to_string(player) + " [" + std::string(1, mark) +
           "] has won the game";
}
inline const std::string input_ended = "tictactoe: input ended before the game was over\n";
inline const std::string stopped = "\n\tGame stopped.\n"; // after the line left waiting
// The question before game `next` of `games`, at a terminal, and how it ends.
inline std::string question(int next, int games)
{
    return "\tPress Enter for game " + std::to_string(next) + " of " + std::to_string(games) +
           ", or q to stop: ";
}
inline const std::string asked = "to stop: ";

// Against the computer: the title, the person's prompts, the computer's own
// (its box follows, as if typed) and the verdicts.
inline const std::string title_alone = "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
                                       "\n\t\t\t\tFOR 1 PLAYER\n\t\t\t";
inline const std::string you_x = "\n\tYour turn [X] : ";
inline const std::string you_o = "\n\tYour turn [O] : ";
inline const std::string its_x = "\n\tComputer's turn [X] : ";
inline const std::string its_o = "\n\tComputer's turn [O] : ";
inline const std::string you_won = "\nCongratulations! You have won the game";
inline const std::string you_lost = "\nYou have lost: the computer has won the game";

// The record against the computer at `level`, as a run at a terminal ends.
inline std::string record(const std::string &level, int won, int lost, int drawn)
{
    return "\tRecord at " + level + ": " + std::to_string(won) + " won, " + std::to_string(lost) +
           " lost, " + std::to_string(drawn) + " drawn.\n";
}
inline const std::string no_record_yet = record("hard", 0, 0, 0);
// What --record shows first, before the record of each level.
inline std::string records(const std::string &path)
{
    return "Games against the computer, as " + path + " keeps them:\n";
}
// A record at `path` that cannot be read (a file the game did not write
// has no `reason`), or cannot be written, as standard error says it.
inline std::string cannot_read_record(const std::string &path, const std::string &reason = "")
{
    return "tictactoe: cannot read the record " + path + ": " +
           (reason.empty() ? "it is no record the game wrote, and is left as it is" : reason) +
           "\n";
}
inline std::string cannot_keep_record(const std::string &path, const std::string &reason)
{
    return "tictactoe: cannot keep the record " + path + ": " + reason + "\n";
}

// The title and the legend of who plays which mark: two players, or the
// computer at a level against the person.
struct Legend {
    std::string title, line;
};
inline const Legend two_players = {title, "PLAYER - 1 [X]\t PLAYER - 2 [O]\n"};
inline const Legend player_2_first = {title, "PLAYER - 2 [X]\t PLAYER - 1 [O]\n"};
inline Legend computer_plays(char mark, const std::string &level = "HARD")
{
    const std::string it = "COMPUTER (" + level + ") [" + std::string(1, mark) + "]";
    return {title_alone, mark == 'X' ? it + "\t YOU [O]\n" : "YOU [X]\t " + it + "\n"};
}
inline const Legend computer_x = computer_plays('X');
inline const Legend computer_o = computer_plays('O');

// One drawing of the board; `grid` lists the nine cells row by row, e.g.
// "X234O6789"; `game` is the line of several games that names the game and the
// score.
inline std::string screen(const std::string &grid, const Legend &legend = two_players,
                          const std::string &game = "")
{
    const std::string spacer = "\t\t     |     |    \n";
    const std::string rule = "\t\t  ___|_____|____\n";
    auto cells = [&](size_t r) {
        return "\t\t  " + grid.substr(3 * r, 1) + "  |  " + grid.substr(3 * r + 1, 1) + "  |  " +
               grid.substr(3 * r + 2, 1) + "\n";
    };
    return legend.title + legend.line + game + spacer + cells(0) + rule + spacer + cells(1) + rule +
           spacer + cells(2) + spacer;
}

// A mark as --color=always writes it: X red, O cyan, in reverse video in a
// completed line.
inline std::string painted(char mark, bool in_line = false)
{
    return std::string(in_line ? "\033[7;" : "\033[") + (mark == 'X' ? "31m" : "36m") + mark +
           "\033[0m";
}

// One drawing of the board with the marks coloured; `lines` lists the cells, 0
// to 8, of the completed lines.
inline std::string painted_screen(const std::string &grid, const std::string &lines = "",
                                  const Legend &legend = two_players)
{
    std::string line = legend.line;
    for (const char mark : {'X', 'O'}) {
        const std::string plain = "[" + std::string(1, mark) + "]";
        line.replace(line.find(plain), plain.size(), "[" + painted(mark) + "]");
    }
    const std::string spacer = "\t\t     |     |    \n";
    const std::string rule = "\t\t  ___|_____|____\n";
    auto cell = [&](size_t i) {
        const char c = grid[i];
        return c == 'X' || c == 'O' ? painted(c, lines.find(char('0' + i)) != std::string::npos)
                                    : std::string(1, c);
    };
    auto cells = [&](size_t r) {
        return "\t\t  " + cell(3 * r) + "  |  " + cell(3 * r + 1) + "  |  " + cell(3 * r + 2) +
               "\n";
    };
    return legend.title + line + spacer + cells(0) + rule + spacer + cells(1) + rule + spacer +
           cells(2) + spacer;
}

// The board right after the computer, playing `mark`, took `box`.
inline std::string after_computer(const std::string &grid, char mark, int box, const Legend &legend,
                                  const std::string &game = "")
{
    return screen(grid, legend, game) + "\tComputer [" + std::string(1, mark) + "] took box " +
           std::to_string(box) + "\n";
}
inline std::string after_computer(const std::string &grid, char mark, int box)
{
    return after_computer(grid, mark, box, computer_plays(mark));
}

// The pieces of a transcript, joined.
inline std::string join(std::initializer_list<std::string> pieces)
{
    std::string all;
    for (const auto &p : pieces)
        all += p;
    return all;
}

// `s` with its control characters spelled out, for a failure message.
inline std::string visible(const std::string &s)
{
    std::string v;
    for (unsigned char c : s) {
        if (c == '\t')
            v += "\\t";
        else if (c == '\n')
            v += "\\n";
        else if (c == '\r')
            v += "\\r";
        else if (c == 033)
            v += "\\e";
        else if (c < 32 || c == 127)
            v += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else
            v += static_cast<char>(c);
    }
    return v;
}

// For EXPECT_PRED_FORMAT2(text::same, want, got): on a mismatch, names the first
// line that differs and shows the expected and the actual line one above the other.
inline testing::AssertionResult same(const char *want_expr, const char *got_expr,
                                     const std::string &want, const std::string &got)
{
    if (want == got)
        return testing::AssertionSuccess();
    size_t at = 0, line = 1, start = 0;
    for (; at < want.size() && at < got.size() && want[at] == got[at]; at++)
        if (want[at] == '\n') {
            line++;
            start = at + 1;
        }
    auto line_of = [start](const std::string &s) {
        const size_t end = s.find('\n', start);
        return start >= s.size()
                   ? std::string("(nothing more)")
                   : visible(s.substr(start, end == std::string::npos ? end : end - start + 1));
    };
    return testing::AssertionFailure()
           << got_expr << " differs from " << want_expr << " first at line " << line << ", byte "
           << at << " (" << got.size() << " bytes, expected " << want.size() << ")\n"
           << "  expected: " << line_of(want) << "\n"
           << "  actual:   " << line_of(got);
}

} // namespace text

#endif
