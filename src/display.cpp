// The game on the screen: the answers to the command line, the board, the
// prompts, the refusals, the verdicts, and beyond the classic game (a single
// game between two players) the screens of one player and of several games,
// with their legend, score and question, fitted to a narrow window; the marks
// coloured where the screen shows colours and the run asks for them.
#include "tictactoe.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// The box the computer has just taken, or 0 once a player has moved; and the
// box, and the computer's reply, just taken back.
int computer_took = 0;
int took_back[2] = {0, 0};

// Writes `mark`, in its colour when the marks are coloured, in reverse video
// too when it stands in a completed line.
void write_mark(char mark, bool in_line = false)
{
    const bool paint = coloured();
    if (paint)
        paint_as(mark == 'X' ? in_line ? paint::x_in_line : paint::x
                 : in_line   ? paint::o_in_line
                             : paint::o);
    std::cout << mark;
    if (paint)
        paint_as(paint::default_colours);
}

// Writes `text`, after a tab where `indented`, broken at spaces into lines
// that leave the window's last column free (where the width is known, and
// not in the classic game, laid out for 80 columns), each further line indented
// alike; a label keeps its number (": 0") and a prompt its final space.
void fit(std::string_view text, bool indented)
{
    const size_t margin = indented ? 9 : 1;
    const auto width = static_cast<size_t>(classic_game() ? 0 : screen_columns());
    const size_t room = width > margin ? width - margin : 0;
    if (indented)
        std::cout << '\t';
    while (room > 0 && text.size() > room) {
        size_t cut = 0;
        for (size_t i = 1; i <= room; i++)
            if (text[i] == ' ' && i + 1 < text.size() &&
                (text[i - 1] != ':' || std::isdigit(static_cast<unsigned char>(text[i + 1])) == 0))
                cut = i;
        if (cut == 0) // a word longer than the line
            break;
        std::cout << text.substr(0, cut) << (indented ? "\n\t" : "\n");
        text.remove_prefix(cut + 1);
    }
    std::cout << text;
}

// The title's two lines and the legend's indent, for two players or one: in
// a narrow window, as many tabs to the left as the title needs to fit.
void write_title()
{
    const int width = classic_game() ? 0 : screen_columns();
    size_t less = 0;
    while (less < 3 && width > 0 && 8 * (3 - static_cast<int>(less)) + 37 > width)
        less++;
    const std::string_view tabs = std::string_view("\t\t\t\t").substr(less);
    std::cout << tabs.substr(1) << "T I C K -- T A C -- T O E -- G A M E\t\t\t\n"
              << tabs << (against_computer() ? "FOR 1 PLAYER" : "FOR 2 PLAYERS") << '\n'
              << tabs.substr(1);
}

// The name of player 1 or 2 as the prompts, the verdicts and the score write it.
const char *name_of(int player)
{
    if (against_computer())
        return player == 2 ? "Computer" : "You";
    return player == 1 ? "Player - 1" : "Player - 2";
}

// Each player's wins by name, then the draws.
std::string score_of()
{
    return std::string(name_of(1)) + ": " + std::to_string(progress.wins[0]) + ", " + name_of(2) +
           ": " + std::to_string(progress.wins[1]) + ", draws: " + std::to_string(progress.draws);
}

// Who plays `mark`, in capitals, for the legend: the computer with its level.
void legend_name(char mark)
{
    const int player = player_of(mark);
    if (!against_computer()) {
        std::cout << "PLAYER - " << player;
    } else if (player == 2) {
        std::cout << "COMPUTER (";
        for (const char *c = level_names[static_cast<int>(settings.computer_level)]; *c != '\0';
             c++)
            std::cout << static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        std::cout << ")";
    } else {
        std::cout << "YOU";
    }
    std::cout << " [";
    write_mark(mark);
    std::cout << "]";
}

bool after_empty_line = false; // the prompt again, on the line the Enter left

// Asks for the move of `mark`, a person's or, alone, the computer's.
void prompt_for(char mark)
{
    const int player = player_of(mark);
    std::cout << (after_empty_line ? "\t" : "\n\t");
    after_empty_line = false;
    if (!against_computer())
        std::cout << name_of(player) << " [" << mark << "] turn : ";
    else
        std::cout << (player == 2 ? "Computer's turn [" : "Your turn [") << mark << "] : ";
}

void help()
{
    std::cout << help_text;
}

void version()
{
    std::cout << version_text;
}

// What is wrong, in one line, and where to read on: in a window of its own,
// opened by a double-click or a dropped file, no one can type --help, but
// README.txt tells how to give options to a shortcut.
void wrong(const wrong_command_line &w)
{
    static const char *const words[] = {
        "unknown option '%o'",
        "option '%o' is ambiguous; possibilities:%c",
        "option '%o' takes no value",
        "option '%o' needs a value",
        "%o takes %e, not '%t'",
        "%o: '%t' is ambiguous; it could be %v",
        "unexpected argument '%t'",
        "%o needs --computer",
        "%o swaps the marks between games: it needs --games of 2 or more"};
    char said[400];
    describe(said, sizeof said, words[static_cast<int>(w.what)], w);
    std::cerr << "tictactoe: " << said
              << (in_own_window()
                      ? "; README.txt (\"Options\") tells how to add options to a shortcut\n"
                      : "; try 'tictactoe --help'\n");
}

// The colours: as --color says, or by default beyond the classic game where
// the screen shows colours and NO_COLOR is unset or empty.
void start()
{
    bool colour = settings.colour_when == when_on::always;
    if (settings.colour_when == when_on::automatic) {
        const char *off = std::getenv("NO_COLOR"); // NOLINT(concurrency-mt-unsafe): one thread
        colour = !classic_game() && screen_shows_colour() && (off == nullptr || *off == '\0');
    }
    use_screen(false, colour);
}

void game_start()
{
    computer_took = took_back[0] = 0;
    write_title();
}

void prompt()
{
    prompt_for(turn);
}

void not_a_box(std::string_view)
{
    std::cout << "Invalid Move";
}

void box_taken(int)
{
    fit("Box already filled!n Please choose another!!", false);
    std::cout << '\n';
}

// The computer's move is shown at its own prompt, as if typed, for a moment:
// keys typed meanwhile were typed without seeing the board.
void moved(int box)
{
    computer_took = last_mover() == computer_mark() ? box : 0;
    took_back[0] = 0;
    if (computer_took == 0)
        return;
    prompt_for(last_mover());
    std::cout << box << '\n';
    pause_for_a_moment();
}

// Enter alone: the prompt again, on the line the Enter left.
void empty_line()
{
    after_empty_line = true;
}

void recap(bool) {} // b is an answer like any other

// Said under the next board.
void taken_back(int box, int reply)
{
    took_back[0] = box;
    took_back[1] = reply;
    computer_took = 0;
}

void cannot_take_back(std::string_view)
{
    std::cout << "Nothing to take back";
}

// The closing message. Alone, the person is told whether they won or lost;
// of several games between two players, the winner is named as the legend
// and the score name them. A shell, or the score, then starts on a line of
// its own.
void verdict()
{
    const char winner = last_mover();
    if (draw) {
        std::cout << "\nGAME DRAW!!!\n";
        return;
    }
    std::cout << '\n';
    if (against_computer())
        fit(winner == computer_mark() ? "You have lost: the computer has won the game"
                                      : "Congratulations! You have won the game",
            false);
    else if (settings.games > 1)
        fit(std::string("Congratulations! ") + name_of(player_of(winner)) + " [" + winner +
                "] has won the game",
            false);
    else
        std::cout << "Congratulations!Player with '" << winner << "' has won the game";
    if (output_is_terminal() || settings.games > 1)
        std::cout << '\n';
}

void score()
{
    if (progress.game_number < settings.games)
        fit("After game " + std::to_string(progress.game_number) + " of " +
                std::to_string(settings.games) + " - " + score_of(),
            true);
    else
        fit("Final score after " + std::to_string(settings.games) + " games - " + score_of(), true);
    std::cout << '\n';
}

// The line left open (a prompt, a question) is ended first.
void stopped()
{
    end_line();
    std::cout << "\tGame stopped.\n";
}

// The score of the games finished, if any was: the game stopped counts for
// no one.
void final_score(int finished)
{
    if (finished == 0)
        return;
    fit("Final score after " + std::to_string(finished) + " of " + std::to_string(settings.games) +
            " games - " + score_of(),
        true);
    std::cout << '\n';
}

// What is typed after it stands apart.
void question()
{
    fit("Press Enter for game " + std::to_string(progress.game_number + 1) + " of " +
            std::to_string(settings.games) + ", or q to stop: ",
        true);
}

void failed(trouble what, int error)
{
    static const char *const messages[] = {
        "input ended before the game was over", "input ended before the next game",
        "cannot read standard input", "cannot write to standard output"};
    std::cerr << "tictactoe: " << messages[static_cast<int>(what)];
    if (error != 0)
        std::cerr << ": " << std::strerror(error);
    std::cerr << '\n';
}

// The record at `level`, after the score.
void record(int level, const long long counts[3])
{
    fit(std::string("Record at ") + level_names[level] + ": " + std::to_string(counts[0]) +
            " won, " + std::to_string(counts[1]) + " lost, " + std::to_string(counts[2]) +
            " drawn.",
        true);
    std::cout << '\n';
}

void records(const char *path)
{
    std::cout << "Games against the computer, as " << path << " keeps them:\n";
}

void record_failed(bool reading, int error, const char *path)
{
    std::cerr << "tictactoe: " << (reading ? "cannot read the record " : "cannot keep the record ")
              << path << ": "
              << (error == 0 ? "it is no record the game wrote, and is left as it is"
                             : std::strerror(error))
              << '\n';
}

} // namespace

const view by_eye = {help,       version,          wrong,     start,   game_start,   display_board,
                     prompt,     not_a_box,        box_taken, moved,   empty_line,   recap,
                     taken_back, cannot_take_back, verdict,   score,   stopped,      final_score,
                     question,   failed,           record,    records, record_failed};

void display_board()
{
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
        const int box = numbered[i] - '0';
        grid[i] = box >= 1 && box <= 9 ? cell_of(box) : numbered[i];
    }

    const bool over = !gameover();
    clear_screen(over);
    write_title();
    legend_name('X');
    std::cout << "\t ";
    legend_name('O');
    std::cout << '\n';
    if (settings.games > 1) {
        fit("Game " + std::to_string(progress.game_number) + " of " +
                std::to_string(settings.games) + " - " + score_of(),
            true);
        std::cout << '\n';
    }
    if (coloured()) { // each mark painted on its own
        bool in_line[9] = {};
        for (int l = 0; l < 8; l++)
            if (complete(l))
                for (const int cell : lines[l])
                    in_line[cell] = true;
        for (size_t i = 0; i < sizeof grid - 1; i++) {
            const int box = numbered[i] - '0';
            if (box >= 1 && box <= 9 && taken(grid[i]))
                write_mark(grid[i], in_line[box - 1]);
            else
                std::cout << grid[i];
        }
    } else {
        std::cout.write(grid, sizeof grid - 1);
    }
    // After the computer's move, which the person has only glimpsed at its
    // prompt, the screen says where it went.
    if (computer_took != 0)
        std::cout << "\tComputer [" << computer_mark() << "] took box " << computer_took << '\n';
    if (took_back[0] != 0 && took_back[1] == 0) {
        std::cout << "\tTook back box " << took_back[0] << '\n';
    } else if (took_back[0] != 0) {
        fit("Took back your box " + std::to_string(took_back[0]) + " and its box " +
                std::to_string(took_back[1]),
            true);
        std::cout << '\n';
    }
    // Beyond the classic game, a person typing at a terminal is told how to
    // move and how to stop.
    if (players_at_terminal() && !classic_game() && turn != computer_mark() && !over) {
        fit(reading_keys() ? "Type a free box, u to take back, q to stop."
                           : "Type a free box and Enter, u to take back, q to stop.",
            true);
        std::cout << '\n';
    }
}
