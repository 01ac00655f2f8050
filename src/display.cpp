// Drawing the screen.
#include "console.h"
#include "game_state.h"

#include <cstddef>
#include <cstring>
#include <iostream>

// Writes `mark`, in its colour when the marks are coloured, in reverse video
// too when it stands in a completed line.
static void write_mark(char mark, bool in_line = false)
{
    const bool paint = coloured();
    if (paint)
        paint_as(mark == 'X' ? in_line ? paint::x_in_line : paint::x
                 : in_line   ? paint::o_in_line
                             : paint::o);
    std::cout << mark;
    if (paint)
        paint_as(paint::plain);
}

// The cells of the completed lines, row by row: none while the game goes on.
static void completed_lines(bool in_line[9])
{
    const char *cells = &board[0][0];
    for (const auto &line : lines)
        if (cells[line[0]] == cells[line[1]] && cells[line[0]] == cells[line[2]])
            for (const int cell : line)
                in_line[cell] = true;
}

const char *title()
{
    if (settings.computer != 0)
        return "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
               "\n\t\t\t\tFOR 1 PLAYER\n\t\t\t";
    return "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
           "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";
}

void write_score()
{
    std::cout << name_of(1) << ": " << progress.wins[0] << ", " << name_of(2) << ": "
              << progress.wins[1] << ", draws: " << progress.draws;
}

// Who plays `mark`, in capitals, for the legend: the computer with its level.
static void legend_name(char mark)
{
    static const char *const levels[] = {"EASY", "MEDIUM", "HARD"};
    const int player = player_of(mark);
    if (settings.computer == 0)
        std::cout << "PLAYER - " << player;
    else if (player == 2)
        std::cout << "COMPUTER (" << levels[static_cast<int>(settings.computer_level)] << ")";
    else
        std::cout << "YOU";
    std::cout << " [";
    write_mark(mark);
    std::cout << "]";
}

void display_board()
{
    if (settings.accessible) // the board is said when the player asks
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
    if (settings.games > 1) {
        std::cout << "\tGame " << progress.game_number << " of " << settings.games << " - ";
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
    // prompt, the screen says where it went.
    if (progress.computer_took != 0)
        std::cout << "\tComputer [" << computer_mark() << "] took box " << progress.computer_took
                  << '\n';
    // On the screens that are the game's own (alone, or several games), a
    // person typing at a terminal is told how to move and how to stop.
    if (players_at_console() && (settings.computer != 0 || settings.games > 1) &&
        turn != computer_mark() && !over)
        std::cout << "\tType a free box and Enter, or q to stop.\n";
}
