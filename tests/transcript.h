// The texts a game is made of, written out in full, for building expected transcripts.
#ifndef TICTACTOE_TESTS_TRANSCRIPT_H
#define TICTACTOE_TESTS_TRANSCRIPT_H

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
inline const std::string input_ended = "tictactoe: input ended before the game was over\n";

// One drawing of the board; `grid` lists the nine cells row by row, e.g. "X234O6789".
inline std::string screen(const std::string &grid)
{
    const std::string spacer = "\t\t     |     |    \n";
    const std::string rule = "\t\t  ___|_____|____\n";
    auto cells = [&](size_t r) {
        return "\t\t  " + grid.substr(3 * r, 1) + "  |  " + grid.substr(3 * r + 1, 1) + "  |  " +
               grid.substr(3 * r + 2, 1) + "\n";
    };
    return title + "PLAYER - 1 [X]\t PLAYER - 2 [O]\n" + spacer + cells(0) + rule + spacer +
           cells(1) + rule + spacer + cells(2) + spacer;
}

// The pieces of a transcript, joined.
inline std::string join(std::initializer_list<std::string> pieces)
{
    std::string all;
    for (const auto &p : pieces)
        all += p;
    return all;
}

} // namespace text

#endif
