// The game by ear, in plain lines, for a player who listens (a screen reader)
// or reads by touch (a braille display): each line says something new, once,
// in few words, in the order it happens; no picture of the grid, no control
// codes, nothing laid out with tabs; and no line longer than a common braille
// display's 40 cells, a prompt and what follows it on its line counted
// together, up to a thousand games, the answers to the command line included.
// The prompt is the mark alone, the move its box and place; the board, who
// plays which mark and the score are said when the player asks (b).
#include "tictactoe.h"

#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>

namespace {

const int cells = 40; // a common braille display's line

// Writes `text` to `out` in lines of at most `cells`, a word never cut where
// a line can hold it. `text` is laid out for a screen of 80 columns, as
// --help and --version write it: a line of 60 characters or more runs on into
// the next, unless that one names options (an indented -); the names of
// options stand on a line of their own, and blank lines stay.
void say_wrapped(std::ostream &out, const char *text)
{
    char line[cells];
    int used = 0;
    auto end_line = [&] {
        if (used > 0)
            out.write(line, used) << '\n';
        used = 0;
    };
    auto add = [&](const char *word, int size) {
        if (used > 0 && used + 1 + size > cells)
            end_line();
        if (used > 0)
            line[used++] = ' ';
        for (; size > cells; word += cells, size -= cells) // longer than a line
            out.write(word, cells) << '\n';
        std::memcpy(line + used, word, static_cast<size_t>(size));
        used += size;
    };
    while (*text != '\0') {
        const char *end = std::strchr(text, '\n');
        if (end == nullptr)
            end = text + std::strlen(text);
        const char *at = text;
        while (at < end && *at == ' ')
            at++;
        bool names = at > text && at < end && *at == '-';
        if (names || at == end)
            end_line();
        if (at == end && *end == '\n')
            out << '\n';
        while (at < end) {
            const char *word = at;
            while (at < end && *at != ' ')
                at++;
            add(word, static_cast<int>(at - word));
            const bool gap = at + 1 < end && at[1] == ' '; // between names and what they do
            while (at < end && *at == ' ')
                at++;
            if (names && gap) {
                end_line();
                names = false;
            }
        }
        if (names || end - text < 60)
            end_line();
        text = *end == '\n' ? end + 1 : end;
    }
    end_line();
}

// Writes what the user typed on a line of its own, at most `room` cells: its
// printable characters, anything else as '?', cut to fit with "...".
void say_typed(std::ostream &out, std::string_view typed, int room)
{
    const int size = static_cast<int>(typed.size());
    const bool cut = size > room;
    for (int i = 0; i < (cut ? room - 3 : size); i++) {
        const auto c = static_cast<unsigned char>(typed[i]);
        out << (c >= ' ' && c < 0x7f ? static_cast<char>(c) : '?');
    }
    out << (cut ? "..." : size == 0 ? "(none)" : "");
}

const char *const places[9] = {"top-left",    "top-middle",    "top-right",
                               "middle-left", "centre",        "middle-right",
                               "bottom-left", "bottom-middle", "bottom-right"};

// The names of the eight lines, in the order of `lines`, to start a line.
const char *const line_names[8] = {"Top row",
                                   "Middle row",
                                   "Bottom row",
                                   "Left column",
                                   "Middle column",
                                   "Right column",
                                   "Diagonal from top-left",
                                   "Diagonal from top-right"};

// Who plays `mark`, to start a sentence or within one: "Player 1", "player 1";
// alone, "You" or "The computer".
void who(char mark, bool capital)
{
    const int player = player_of(mark);
    if (!against_computer())
        std::cout << (capital ? "Player " : "player ") << player;
    else if (player == 2)
        std::cout << (capital ? "The computer" : "the computer");
    else
        std::cout << (capital ? "You" : "you");
}

// Whether `mark` is the person's, playing alone: "You are", not "is".
bool yours(char mark)
{
    return against_computer() && player_of(mark) == 1;
}

// Who plays X and who O, and `then` between them: "Player 1 is X; player 2, O.";
// with `swap`, as the next game swaps them: X then goes to the side of O.
void marks(const char *then, bool swap = false)
{
    const char x = swap ? 'O' : 'X'; // the mark whose side plays X
    who(x, true);
    std::cout << (yours(x) ? " are X" : " is X") << then;
    who(other(x), false);
    std::cout << ", O.\n";
}

// Each side's wins, then the draws, a line each.
void scores()
{
    if (!against_computer())
        std::cout << "Wins: player 1, " << progress.wins[0] << "; player 2, " << progress.wins[1];
    else
        std::cout << "Wins: you, " << progress.wins[0] << "; the computer, " << progress.wins[1];
    std::cout << ".\nDraws: " << progress.draws << ".\n";
}

void help()
{
    say_wrapped(std::cout, help_text);
}

void version()
{
    say_wrapped(std::cout, version_text);
}

// What is wrong, its reason on a line of its own, what was typed on the next,
// then what the option takes or could be, and where to read on.
void wrong(const wrong_command_line &w)
{
    static const char *const reasons[] = {"unknown option",
                                          "ambiguous option",
                                          "this option takes no value",
                                          "this option needs a value",
                                          "wrong value",
                                          "ambiguous value",
                                          "unexpected argument",
                                          "needs --computer",
                                          "needs --games of 2 or more"};
    const int what = static_cast<int>(w.what);
    std::cerr << "tictactoe: " << reasons[what] << ":\n";
    say_typed(std::cerr, what >= 4 && what <= 6 ? w.typed : w.option, cells); // a value or argument
    char detail[400];
    describe(detail, sizeof detail,
             what == 1   ? "It could be %l."
             : what == 4 ? "%o takes %e."
             : what == 5 ? "%o could be %l."
                         : "",
             w);
    std::cerr << '\n';
    say_wrapped(std::cerr, detail);
    say_wrapped(std::cerr, in_own_window() ? "README.txt, Options, tells how to add options "
                                             "to a shortcut."
                                           : "Try: tictactoe --help");
}

// Plain lines, and the opening: the game, the computer's level, how the
// boxes are numbered, b and q.
void start()
{
    use_screen(true, false);
    std::cout << "Noughts and crosses";
    if (against_computer())
        std::cout << ", computer at " << level_names[static_cast<int>(settings.computer_level)];
    std::cout << ".\nBoxes 1 to 9 by rows, from top left.\nb: board, u: take back, q: stop.\n";
}

// Which game, and who plays which mark and starts.
void game_start()
{
    if (settings.games > 1)
        std::cout << "Game " << progress.game_number << " of " << settings.games << ".\n";
    marks(yours('X') ? " and start; " : " and starts; ");
}

// Nothing: the board is said when the player asks.
void no_board() {}

void prompt()
{
    std::cout << turn << ": ";
}

// Every refusal in one form: what was typed (as much as fits after the
// prompt), why, and the keys.
void refused(std::string_view typed, const char *why)
{
    const char keys[] = ". 1 to 9, b, u or q.\n";
    const int room =
        cells - 3 - 2 - static_cast<int>(std::strlen(why)) - static_cast<int>(sizeof keys - 2);
    say_typed(std::cout, typed, room);
    std::cout << ": " << why << keys;
}

void not_a_box(std::string_view typed)
{
    refused(typed, "not a box");
}

void box_taken(int box)
{
    const char has[] = {cell_of(box), ' ', 'h', 'a', 's', ' ', 'i', 't', '\0'};
    const char typed = static_cast<char>('0' + box);
    refused({&typed, 1}, has);
}

// The move said once, its box and place, after the prompt that asked for it;
// the computer's named as its own, with no pause.
void moved(int box)
{
    if (last_mover() == computer_mark())
        std::cout << "Computer ";
    std::cout << box << ' ' << places[box - 1] << ".\n";
}

// Enter alone, or blanks: the prompt again, on a line of its own.
void empty_line()
{
    end_line();
}

// The board, row by row; who plays which mark (between games, in the next);
// with several games, the game at a prompt (the question names the next) and
// the score so far.
void recap(bool between_games)
{
    static const char *const rows[] = {"Top row: ", "Middle row: ", "Bottom row: "};
    for (int r = 0; r < 3; r++)
        std::cout << rows[r] << board[r][0] << ", " << board[r][1] << ", " << board[r][2] << ".\n";
    if (settings.games > 1 && !between_games)
        std::cout << "Game " << progress.game_number << " of " << settings.games << ".\n";
    marks("; ", between_games && settings.alternate);
    if (settings.games > 1)
        scores();
}

// The winner, then each line that won, or a draw.
void verdict()
{
    if (draw) {
        std::cout << "Draw.\n";
        return;
    }
    who(last_mover(), true);
    std::cout << (yours(last_mover()) ? " win.\n" : " wins.\n");
    for (int l = 0; l < 8; l++)
        if (complete(l))
            std::cout << line_names[l] << ", " << lines[l][0] + 1 << ", " << lines[l][1] + 1 << ", "
                      << lines[l][2] + 1 << ".\n";
}

// The score after a game, and the final one after the last.
void score()
{
    if (progress.game_number < settings.games)
        std::cout << "After game " << progress.game_number << " of " << settings.games << ":\n";
    else
        std::cout << "Final score:\n";
    scores();
}

void stopped()
{
    std::cout << "Game stopped.\n";
}

// The score of the games finished, if any was.
void final_score(int finished)
{
    if (finished == 0)
        return;
    std::cout << "Final score after " << finished << " of " << settings.games << " games:\n";
    scores();
}

// Which game comes next, and the keys that answer; what is typed after it
// stands apart.
void question()
{
    std::cout << "Game " << progress.game_number + 1 << " of " << settings.games
              << " next. Enter, b or q? ";
}

// The message in a few words, its reason on a line of its own.
void failed(trouble what, int error)
{
    static const char *const messages[] = {"input ended in a game", "input ended between games",
                                           "cannot read input", "cannot write output"};
    std::cerr << "tictactoe: " << messages[static_cast<int>(what)];
    if (error != 0)
        std::cerr << ":\n" << std::strerror(error) << '.';
    std::cerr << '\n';
}

// The record at `level`, its counts on a line of their own where one line
// cannot hold it.
void record(int level, const long long counts[3])
{
    const std::string said = std::string("Record at ") + level_names[level] + ":",
                      of = std::to_string(counts[0]) + " won, " + std::to_string(counts[1]) +
                           " lost, " + std::to_string(counts[2]) + " drawn.";
    std::cout << said << (said.size() + 1 + of.size() <= static_cast<size_t>(cells) ? " " : "\n")
              << of << '\n';
}

void records(const char *path)
{
    std::cout << "Games against the computer, kept in:\n";
    say_wrapped(std::cout, path);
}

// The reason on a line of its own, then where the record is.
void record_failed(bool reading, int error, const char *path)
{
    std::cerr << "tictactoe: " << (reading ? "cannot read the record:" : "cannot keep the record:")
              << '\n'
              << (error == 0 ? "It is no record the game wrote." : std::strerror(error))
              << (error == 0 ? "\n" : ".\n");
    say_wrapped(std::cerr, path);
}

// Each move taken back, the last first: "Took back 5 centre."
void taken_back(int box, int reply)
{
    for (const int b : {reply, box})
        if (b != 0)
            std::cout << "Took back " << (b == reply ? "Computer " : "") << b << ' '
                      << places[b - 1] << ".\n";
}

void cannot_take_back(std::string_view typed)
{
    refused(typed, "no move yet");
}

} // namespace

const view by_ear = {help,       version,          wrong,     start,   game_start,   no_board,
                     prompt,     not_a_box,        box_taken, moved,   empty_line,   recap,
                     taken_back, cannot_take_back, verdict,   score,   stopped,      final_score,
                     question,   failed,           record,    records, record_failed};
