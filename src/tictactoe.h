// Everything the game's files share, as a BSD game's one header holds it: the
// state of the game being played, the run's settings and progress, the
// command line, the view that shows the game, the input and the terminal,
// and every function, each under the file that defines it. What the game
// asks of the system is os.h.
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
// The moves of the game so far, in order: each box, and how many numbers the
// computer's choices had drawn before it, to take moves back.
struct move_made {
    int box;
    unsigned long long draws;
};
extern move_made moves_made[9];
extern int moves_count;

// --color, --accessible and --keys: by default (as the terminal and the
// environment say), always or never.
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
    when_on keys_when = when_on::automatic;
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
// Whether the run is the classic game, a single game between two players,
// which writes what it always has; the rest shows screens of the game's own.
bool classic_game();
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
enum class asked { games, help, version, record, wrong };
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

// Writes into `out`, `size` bytes with its end, `format` for
// what `w` says is wrong, in the words of either view: %o the option as
// given, %t what was typed, %e what the option takes, %c the candidates as
// options ('--a' '--b'), %v as words ('a', 'b' or 'c'), %l as a list (a, b or
// c; options with their --).
void describe(char *out, size_t size, const char *format, const wrong_command_line &w);

// display.cpp and plain.cpp: what the game shows.

// What went wrong with a run, for its message on standard error.
enum class trouble { input_ended_in_game, input_ended_between_games, input_unreadable, output };

// What the game shows at each event of a run, one way by eye, a grid drawn
// on the screen (display.cpp), and one way by ear, in plain lines for a
// screen reader or a braille display (plain.cpp): chosen once, as the run
// starts, in `run_view`.
struct view {
    void (*help)();                                // --help
    void (*version)();                             // --version
    void (*wrong)(const wrong_command_line &what); // on standard error
    void (*start)();                           // the run starts: the screen set up, and the opening
    void (*game_start)();                      // a game starts
    void (*position)();                        // before each move, and once the game is over
    void (*prompt)();                          // the player in turn is asked for a move
    void (*not_a_box)(std::string_view typed); // an answer refused: it names no box
    void (*box_taken)(int box);                // an answer refused: the box is taken
    void (*moved)(int box);            // a mark placed, the turn passed on; the computer's, shown
    void (*empty_line)();              // an empty line answered
    void (*recap)(bool between_games); // b, where it asks for the board
    void (*taken_back)(int box, int reply); // u: a move and the computer's reply (or 0) taken back
    void (*cannot_take_back)(std::string_view typed); // u refused: nothing to take back
    void (*verdict)();                                // the game won or drawn
    void (*score)();                                  // after each of several games
    void (*stopped)();                                // a player stopped the run
    void (*final_score)(int finished);       // a run of several games ended early, after `finished`
    void (*question)();                      // before the next game, at a terminal
    void (*failed)(trouble what, int error); // on standard error, with the errno if any
    void (*record)(int level, const long long counts[3]); // won, lost and drawn at a level
    void (*records)(const char *path);                    // --record, before each level's
    // On standard error: the record at `path` cannot be read (or written),
    // with the errno, or 0 where it holds no record the game wrote.
    void (*record_failed)(bool reading, int error, const char *path);
};
extern const view by_eye; // display.cpp
extern const view by_ear; // plain.cpp

// Clears the screen (on a terminal only; a game's last board goes to the
// terminal's own screen) and draws the title, the legend, the game and the
// score when there are several, and the grid, and under it the box the
// computer has just taken and, for a person at a terminal beyond the classic
// game, how to move or stop.
void display_board();

// turn.cpp: a move, shown by the run's view.

extern const view *run_view; // the run's, set as it starts

// Plays one move of the player in turn, asking again until a free box is named;
// by ear, a stray word after it is the mover's, refused.
// Returns early, with no mark placed, only when the player asks to stop the run
// (`stopped` is then true), standard input has ended or failed (std::cin is
// then false) or standard output can no longer be written.
void player_turn();
// Plays the computer's move for the mark in turn; keys typed meanwhile were
// typed blind.
void computer_turn();
// Takes back the last move, and against the computer the person's last move
// and all after it, so that it is the same player's turn again; false, with
// nothing changed, where there is no such move in this game.
bool take_back();

// computer.cpp: the computer's choice.

// The boxes the computer may choose now at its level, for the mark in turn: bit
// n - 1 stands for box n.
int computer_moves();
// One of computer_moves() at random: a box number, 1 to 9.
int computer_choice();
// Makes the computer's choices repeat for the same seed and the same moves.
void seed_computer(unsigned long seed);
// How many numbers its choices have drawn so far; and its choices put back to
// where they were after `draws`, for moves taken back.
unsigned long long computer_draws();
void computer_draws_back(unsigned long long draws);

// input.cpp: std::cin's buffer, the computer's pause, keys typed blind.

// Puts std::cin and std::cout on fresh buffers of the game's own; call before
// any I/O.
void open_streams();
// True when the players both read and type at a terminal: standard output and
// standard input are one.
bool players_at_terminal();
// True when the system says that a screen reader is running for the terminal.
bool screen_reader_running();
// True when the game runs in a console window opened for it alone; or where
// `console_processes` processes share it: 1, the game alone (0 is none).
bool in_own_window();
bool in_own_window(int console_processes);
// The errno of a read of standard input that failed; 0 if none did.
int input_error();
// Keys are read one at a time (`on`): each echoed as taken, none ended by a
// line end.
void input_by_keys(bool on);
// Whether std::cin reads the game's own input (not, in a test, a string).
bool input_is_own();
// What the game's own input has read and not used yet, as far as it was read.
std::string_view input_ahead();
// Notes what the game's own input has read up to here as used, for the next reader.
void input_mark_used();
// Drops what was read and not used, and with `typed_too` the keys typed at
// the terminal and not read yet (not from the background).
void input_drop(bool typed_too);
// Shows what has been written and reads a line typed at the terminal (see
// os_read_line): its size, 0 at the end of input, -1 if output or input failed.
long input_line(char *line, long size);
// Hands what was read but not used back to the next reader: once, at the end.
void input_hand_back();
// Shows what has been written and, at a terminal in the foreground, gives the
// players a moment to see it.
void pause_for_a_moment();
// Shows what has been written, then drops the keys typed at the terminal so
// far, as typed blind: not where the output shows nothing (a file, /dev/null).
void drop_keys_typed_blind();

// record.cpp: the record against the computer, kept between runs.

// Whether the run keeps the record: against the computer, a person at a terminal.
bool record_kept();
// Counts the game just finished, won, lost or drawn, at the run's level.
void record_game();
// Counts one game at `level` in the record, under its lock: `outcome` 0 won,
// 1 lost, 2 drawn.
void record_count(int level, int outcome);
// As the run ends: the record at the run's level, and why it could not be
// kept, if it could not.
void record_said();
// --record: the record at every level; the exit status, 1 where it cannot
// be read.
int record_shown();

// keys.cpp: what the players' keys mean, the question, the end of a run.

// Decides once, as the run starts, how keys are read and what they mean: at
// a terminal, each key an answer beyond the classic game, or as --keys says;
// by ear, b asks for the board, an empty line is answered and a stray word
// after a move is the mover's; u takes back beyond the classic game; on the
// screen, an empty line is answered beyond the classic game for a person at a
// terminal, and read past elsewhere.
void start_reading(bool by_ear);
// What the players answered: at a prompt, a box 1 to 9, a refusal, q (or a
// word that begins with it) to stop the run, b to hear the board, u to take
// back a move, an empty line; at the question, Enter, or q or n to stop, or
// b; or nothing, the input having ended or failed (std::cin then false).
enum class answer { box, refused, stop, recap, take_back, empty, enter, ended };
// Reads the next answer at a prompt, the number read, if any, in `choice`.
answer read_answer();
// Whether each key typed is an answer, with no Enter.
bool reading_keys();
// The answer last read as typed: its first word, or its first 16 bytes.
std::string_view answer_typed();
// After a move, whether a stray word stands on the move's line, as far as it
// has been read, where it is the mover's: one that is no number and no key,
// used up as a refused answer is, with the rest of its line, and put in
// `word` as typed.
bool stray_word(std::string_view &word);
// Drops what was read or typed so far, shows what has been written (a
// question), and waits for an answer typed after it: enter, stop, recap, or
// ended when output or input failed, or input ended, first.
answer wait_for_enter();
// Ends the run with `status`, and returns it: what was read but not used is
// left for the next reader, and a window of the game's own stays open until its
// last words, on the screen or on standard error when the screen failed
// (status 2), are read.
int finish(int status);
// The same, where `console_processes` processes share the game's console
// window: 1, the game alone, is a window of its own; 0 is none.
int finish(int status, int console_processes);

// tty.cpp: every byte the game writes, and the screen at a terminal.

// Puts std::cout and std::cerr on the terminal's own buffers; call before any output.
void open_output();
// True when standard output is a terminal, not a pipe or a file.
bool output_is_terminal();
// The terminal's width in columns; 0 where output is no terminal or the width
// is unknown.
int screen_columns();
// The errno of a write to standard output that failed; 0 if none did.
int output_error();
// Has the signals that end a run hand back its unused input and give the
// terminal back, and at a terminal Ctrl-Z give it back and every continue
// show the screen again; once, as the run starts.
void catch_signals();
// Whether the screen on standard output shows colours: a terminal that is not dumb.
bool screen_shows_colour();
// The run's choice: text only (no screen of the game's own, no clearing, no
// colours, whatever the terminal), and whether the marks are coloured.
void use_screen(bool text_only, bool coloured);
// Whether the marks are coloured, as use_screen() was told.
bool coloured();
// What is written next is painted as: the terminal's own colours, a mark, or
// a mark in a completed line (in reverse video).
enum class paint { default_colours, x, o, x_in_line, o_in_line };
void paint_as(paint p);
// A game opens the alternate screen where the terminal has one; each board
// clears the screen first; the `last` board of a game is drawn on the
// terminal's own screen instead, where it stays; a run that ends without a
// verdict closes the game's screen, writing its last board and what followed
// again on the terminal's own. After any stop the screen is shown again from
// the top; from the background, text only.
void open_screen();
void clear_screen(bool last);
void close_screen();
// Reads the terminal a key at a time (`on`), from the next frame on, in the
// foreground, and again after every stop; or as it was, from now on.
void use_keys(bool on);
// Keys typed at the terminal: a line, which it has echoed, kept with what the
// screen shows, or one key an answer, echoed as the terminal would have, a
// line end after it. After Ctrl-D, which echoes no line end, the line is
// ended, so that what follows starts on a line of its own, as after Enter.
void echoed(const char *keys, long size);
// Ends the line left open, a prompt or a question, unless the keys typed
// after it have ended it.
void end_line();

#endif
