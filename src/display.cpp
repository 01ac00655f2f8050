// Drawing the screen.
#include "console.h"
#include "game_state.h"

#include <cstddef>
#include <cstring>
#include <iostream>

when_on colour_when = when_on::automatic;
when_on accessible_when = when_on::automatic;
bool accessible = false;

// Whether the marks are coloured: always or never as asked, or by default on
// the screens that are the game's own (alone, or several games) where the
// screen can show colours and the player has not turned them off (NO_COLOR).
static bool coloured()
{
    if (accessible)
        return false;
    if (colour_when != when_on::automatic)
        return colour_when == when_on::always;
    return (computer != 0 || games > 1) && colours_wanted();
}

// Writes `mark`, in its colour when the marks are coloured, in reverse video
// too when it stands in a completed line.
static void write_mark(char mark, bool in_line = false)
{
    const bool paint = coloured();
    if (paint)
        paint_as(mark == 'X' ? in_line ? colour::x_in_line : colour::x
                 : in_line   ? colour::o_in_line
                             : colour::o);
    std::cout << mark;
    if (paint)
        paint_as(colour::plain);
}

// The cells of the completed lines, row by row: none while the game goes on.
static void completed_lines(bool in_line[9])
{
    static const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                    {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    const char *cells = &board[0][0];
    for (const auto &line : lines)
        if (cells[line[0]] == cells[line[1]] && cells[line[0]] == cells[line[2]])
            for (const int cell : line)
                in_line[cell] = true;
}

const char *title()
{
    if (computer != 0)
        return "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
               "\n\t\t\t\tFOR 1 PLAYER\n\t\t\t";
    return "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
           "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";
}

void write_score()
{
    std::cout << name_of(1) << ": " << wins[0] << ", " << name_of(2) << ": " << wins[1]
              << ", draws: " << draws;
}

// Who plays `mark`, in capitals, for the legend: the computer with its level.
static void legend_name(char mark)
{
    static const char *const levels[] = {"EASY", "MEDIUM", "HARD"};
    const int player = player_of(mark);
    if (computer == 0)
        std::cout << "PLAYER - " << player;
    else if (player == 2)
        std::cout << "COMPUTER (" << levels[static_cast<int>(computer_level)] << ")";
    else
        std::cout << "YOU";
    std::cout << " [";
    write_mark(mark);
    std::cout << "]";
}

void display_board()
{
    if (accessible) // the board is said when the player asks
        return;
    // The grid as a new game shows it: every digit in it is the box of that
    // number, and is replaced by what the cell now holds.
    static const char numbered[] = "\t\t     |     |    \n"
                                   "\t\t  1  |  2  |  3\n"
                                   "\t\t  ___|_____|____\n"
                                   "\t\t     |     |    \n"
                                   "\t\t  4  |  5  |  6\n"
                                   "\t\t  ___|_____|____\n"
                                   "\t\t     |     |    \n"
                                   "\t\t  7  |  8  |  9\n"
                                   "\t\t     |     |    \n";
    char grid[sizeof numbered];
    for (size_t i = 0; i < sizeof grid; i++) {
        const int box = numbered[i] - '1';
        grid[i] = box >= 0 && box < 9 ? board[box / 3][box % 3] : numbered[i];
    }

    const bool over = !gameover();
    clear_screen(over);
    std::cout << title();
    legend_name('X');
    std::cout << "\t ";
    legend_name('O');
    std::cout << '\n';
    if (games > 1) {
        std::cout << "\tGame " << game_number << " of " << games << " - ";
        write_score();
        std::cout << '\n';
    }
    if (coloured()) { // each mark painted on its own
        bool in_line[9] = {};
        completed_lines(in_line);
        for (size_t i = 0; i < sizeof grid - 1; i++) {
            const int box = numbered[i] - '1';
            if (box >= 0 && box < 9 && (grid[i] == 'X' || grid[i] == 'O'))
                write_mark(grid[i], in_line[box]);
            else
                std::cout << grid[i];
        }
    } else {
        std::cout.write(grid, sizeof grid - 1);
    }
    // After the computer's move, which the person has only glimpsed at its
    // prompt, the screen says where it went: the person is in turn, or the
    // game is over, and `choice` still holds the computer's box.
    const bool computer_moved =
        computer != 0 && turn != computer && std::memcmp(board, "123456789", 9) != 0;
    if (computer_moved)
        std::cout << "\tComputer [" << computer << "] took box " << choice << '\n';
    // On the screens that are the game's own (alone, or several games), a
    // person typing at a terminal is told how to move and how to stop.
    if (players_at_console() && (computer != 0 || games > 1) && turn != computer && !over)
        std::cout << "\tType a free box and Enter, or q to stop.\n";
}
