// Everything the game's files share, as a BSD game's one header holds it: the
// state of the game being played, the run's settings and progress, the
// command line, the view that shows the game, and every function, each under
// the file that defines it. The console and the screen have a header of
// their own, console.h.
#ifndef TICTACTOE_H
#define TICTACTOE_H

#include <cstddef>
#include <string_view>

// game.cpp: the game, the run, and the rules.

extern char board[3][3]; // the grid, row by row; a free cell holds its own box digit
extern char turn;        // mark of the player to move: 'X' or 'O'
extern int choice;       // the last number read from the players
extern int row;          // row of the last box number read that was 1 to 9
extern int column;       // column of that box number
extern bool draw;        // set by gameover() when the grid fills without a line

// --color and --accessible: by default (as the terminal and the environment
// say), always or never.
enum class when_on { automatic, always, never };
enum class level { easy, medium, hard };

// What the run was started with: the command line's settings.
struct run_settings {
    char first_computer_mark = 0; // the computer's mark in game 1, or 0 when two people play
    level computer_level = level::hard;
    long long seed = -1;    // what the computer's choices follow, or -1 for the clock
    int games = 1;          // how many games the run plays, one after the other
    bool alternate = false; // whether the marks swap after every game
    when_on colour_when = when_on::automatic;
    when_on accessible_when = when_on::automatic;
};
extern run_settings settings;

// What the run has reached.
struct run_progress {
    int game_number = 1;  // the game being played, 1 to settings.games
    bool swapped = false; // whether the marks are swapped in this game (--alternate)
    int wins[2] = {0, 0}; // games won by player 1 (alone, the person) and player 2
    int draws = 0;
    bool stopped = false; // a player has asked to stop the run
};
extern run_progress progress;

// The eight lines, each three cells (0 to 8, row by row): rows, columns, diagonals.
inline constexpr int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                    {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
// The levels' names, in the order of `level`.
extern const char *const level_names[3];

// The other mark.
char other(char mark);
// Whether a cell holds a mark.
bool taken(char cell);
// What box `box` (1 to 9) holds: its digit while free, or a mark.
char cell_of(int box);
// Whether line `l` of `lines` is complete: three cells of one mark.
bool complete(int l);
// The mark that moved last: the turn has already passed on.
char last_mover();
// Whether one person plays against the computer.
bool against_computer();
// The mark the computer plays in this game, or 0 when two people play.
char computer_mark();
// The player who plays `mark` in this game: 1 or 2, where alone the person is 1
// and the computer 2.
int player_of(char mark);
// Puts the game state back as a run starts it, for the next game.
void new_game();
// True while the game goes on, false once a line is complete or the grid is full.
bool gameover();

// options.cpp: the command line.

// What a command line asks for: the games, or an answer instead.
enum class asked { games, help, version, wrong };
// What can be wrong with one.
enum class fault {
    unknown_option,      // `option`
    ambiguous_option,    // `option`, which could be any of `candidates`
    takes_no_value,      // `option`, given one
    needs_a_value,       // `option`
    bad_value,           // `typed` for `option`, which takes `expected`
    ambiguous_value,     // `typed` for `option`, which could be any of `candidates`
    unexpected_argument, // `typed`
    needs_computer,      // `option`: --level or --seed
    needs_games          // `option`: --alternate
};
// What is wrong with a command line, for the view to say: the option as it
// was given, the value or argument as it was typed, and what was expected.
struct wrong_command_line {
    fault what = fault::unknown_option;
    const char *option = "";
    const char *typed = "";
    const char *expected = "";
    const char *candidates[10] = {}; // option names, or words for a value
    int count = 0;
};
// The answers to --help and --version, as the screen shows them.
extern const char help_text[];
extern const char version_text[];

// Whether the game is played by ear: as `when` says, or by default where the
// environment variable ACCESSIBLE holds `variable` (nullptr when unset) other
// than "" and "0", or `screen_reader()` says that one is running.
bool accessible_wanted(when_on when, const char *variable, bool (*screen_reader)());
// Reads the command line into the run's settings, writing nothing: what it
// asks for, and in `wrong` what is wrong with it, if anything.
asked read_command_line(int argc, char *argv[], wrong_command_line &wrong);

// display.cpp and spoken.cpp: what the game shows.

// What went wrong with a run, for its message on standard error.
enum class trouble { input_ended_in_game, input_ended_between_games, input_unreadable, output };

// What the game shows at each event of a run, one way on the screen
// (display.cpp) and one way by ear (spoken.cpp): chosen once, as the run
// starts, in `run_view`.
struct view {
    void (*help)();                                // --help
    void (*version)();                             // --version
    void (*wrong)(const wrong_command_line &what); // on standard error
    void (*start)();                      // the run starts: the screen set up, and the opening
    void (*game_start)();                 // a game starts
    void (*board)();                      // before each move, and once the game is over
    void (*prompt)();                     // the player in turn is asked for a move
    void (*not_a_box)(std::string_view typed); // an answer refused: it names no box
    void (*box_taken)(int box);           // an answer refused: the box is taken
    void (*moved)(int box); // a mark placed, the turn passed on; the computer's, shown
    bool (*empty_line)();   // an empty line typed: answered, or false where read past
    bool (*board_asked)(bool between_games); // b: the board said, or false where b asks nothing
    void (*verdict)();                       // the game won or drawn
    void (*score)();                         // after each of several games
    void (*stopped)();                       // a player stopped the run
    void (*final_score)(int finished);       // a run of several games ended early, after `finished`
    void (*question)();                      // before the next game, at a terminal
    void (*failed)(trouble what, int error); // on standard error, with the errno if any
};
extern const view on_screen; // display.cpp
extern const view by_ear;    // spoken.cpp

// display.cpp: writes into `out`, `size` bytes with its end, `format` for
// what `w` says is wrong, in the words of either view: %o the option as
// given, %t what was typed, %e what the option takes, %c the candidates as
// options ('--a' '--b'), %v as words ('a', 'b' or 'c'), %l as a list (a, b or
// c; options with their --).
void describe(char *out, size_t size, const char *format, const wrong_command_line &w);

// Clears the screen (on a terminal only; a game's last board goes to the
// terminal's own screen) and draws the title, the legend, the game and the
// score when there are several, and the grid, and under it the box the
// computer has just taken and, for a person at a terminal beyond the classic
// game, how to move or stop.
void display_board();

// turn.cpp: a move, shown by the run's view.

extern const view *run_view; // the run's, set as it starts

// Plays one move of the player in turn, asking again until a free box is named.
// Returns early, with no mark placed, only when the player asks to stop the run
// (`stopped` is then true), standard input has ended or failed (std::cin is
// then false) or standard output can no longer be written.
void player_turn();
// Plays the computer's move for the mark in turn.
void computer_turn();

// computer.cpp: the computer's choice.

// The boxes the computer may choose now at its level, for the mark in turn: bit
// n - 1 stands for box n.
int computer_moves();
// One of computer_moves() at random: a box number, 1 to 9.
int computer_choice();
// Makes the computer's choices repeat for the same seed and the same moves.
void seed_computer(unsigned long seed);

#endif
