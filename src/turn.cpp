// One move: the prompt, then a box number read from a player and checked, or
// chosen by the computer.
//
// Every input gets an answer and no input can make the game ask forever:
// a number outside 1 to 9 or a taken box is refused and the same player asked
// again; anything that is not a number of an int's range (a letter, a lone
// sign, a number larger than 2147483647) is refused the same way and the rest
// of its line thrown away, so one bad line costs one refusal. Only when
// nothing but white space is left before the end of input, or a read has
// failed, does the turn end with no mark placed, instead of retrying a stream
// that can never recover. A number is read digit by digit straight from the
// input buffer, so however long it is, nothing is stored but its value so far.
#include "console.h"
#include "game_state.h"

#include <iostream>

namespace {

using traits = std::streambuf::traits_type;

const int eof = traits::eof();

// What the players answered.
enum class answer { number, not_a_number, ended };

bool space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a whole number into `choice`: white space skipped, line ends included,
// then an optional sign and decimal digits up to the first character that
// cannot go on with them, which is left for the next read. A lone sign gives
// 0 and a number beyond an int the nearest int, as the standard library's
// reader would, and both are not_a_number.
answer read_number()
{
    std::streambuf *in = std::cin.rdbuf();
    int c = in->sgetc();
    while (space(c))
        c = in->snextc();
    if (c == eof)
        return answer::ended;
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = in->snextc();
    const long long most = negative ? 2147483648LL : 2147483647LL;
    long long n = 0;
    bool digits = false, too_large = false;
    for (; c >= '0' && c <= '9'; c = in->snextc()) {
        digits = true;
        n = n * 10 + (c - '0');
        if (n > most) {
            too_large = true;
            n = most;
        }
    }
    if (c == eof)
        std::cin.setstate(std::ios::eofbit); // the end is seen: a next game cannot start
    choice = static_cast<int>(negative ? -n : n);
    return digits && !too_large ? answer::number : answer::not_a_number;
}

// Throws away the rest of the line, its line feed included.
void skip_line()
{
    std::streambuf *in = std::cin.rdbuf();
    int c = in->sgetc();
    while (c != eof && c != '\n')
        c = in->snextc();
    if (c == eof)
        std::cin.setstate(std::ios::eofbit);
    else
        in->sbumpc();
}

// Asks the player in turn for a move; alone, the person or the computer.
void prompt()
{
    const int player = player_of(turn);
    if (computer == 0)
        std::cout << "\n\t" << name_of(player) << " [" << turn << "] turn : ";
    else
        std::cout << (player == 2 ? "\n\tComputer's turn [" : "\n\tYour turn [") << turn << "] : ";
}

// Names box `choice`, 1 to 9, by its row and column.
void locate()
{
    row = (choice - 1) / 3;
    column = (choice - 1) % 3;
}

// Puts the mark in turn in the located box and passes the turn on.
void take_box()
{
    board[row][column] = turn;
    turn = turn == 'X' ? 'O' : 'X';
}

// Asks until a free box is named; false, with no mark placed, when the input
// ended or failed or the screen failed first.
bool ask()
{
    for (;;) {
        prompt();
        if (!std::cout)
            return false;
        const answer a = read_number();
        if (a == answer::ended || input_error() != 0) {
            // The players have gone, or a failed read may have cut the number short.
            std::cin.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        if (a == answer::not_a_number)
            skip_line();
        if (a == answer::not_a_number || choice < 1 || choice > 9) {
            std::cout << "Invalid Move";
            continue;
        }
        locate();
        const char cell = board[row][column];
        if (cell != 'X' && cell != 'O') {
            take_box();
            return true;
        }
        std::cout << "Box already filled!n Please choose another!!\n";
    }
}

} // namespace

void player_turn()
{
    ask();
    note_input_used();
}

void computer_turn()
{
    choice = computer_choice();
    prompt();
    std::cout << choice << '\n'; // as a player's typed move would read
    locate();
    take_box();
    show_for_a_moment();
}
