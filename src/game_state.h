// Everything the parts of the game share: the state of the game being played,
// the run's settings and progress, and the functions that work on them. Each
// variable is defined once, in game.cpp.
#ifndef TICTACTOE_GAME_STATE_H
#define TICTACTOE_GAME_STATE_H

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
    char computer = 0; // the computer's mark in the first game, or 0 when two people play
    level computer_level = level::hard;
    int games = 1;          // how many games the run plays, one after the other
    bool alternate = false; // whether the marks swap after every game
    when_on colour_when = when_on::automatic;
    when_on accessible_when = when_on::automatic;
    bool accessible = false; // plain lines, as decided from accessible_when
};
extern run_settings settings;

// What the run has reached.
struct run_progress {
    int game_number = 1;  // the game being played, 1 to settings.games
    bool swapped = false; // whether the marks are swapped in this game (--alternate)
    int wins[2] = {0, 0}; // games won by player 1 (alone, the person) and player 2
    int draws = 0;
    bool stopped = false;  // a player has asked to stop the run
    int computer_took = 0; // the box the computer has just taken; 0 once a player has moved
};
extern run_progress progress;

// The eight lines, each three cells (0 to 8, row by row): rows, columns, diagonals.
inline constexpr int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                    {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

// The other mark.
char other(char mark);
// Whether a cell holds a mark.
bool taken(char cell);
// The mark the computer plays in this game, or 0 when two people play.
char computer_mark();
// The player who plays `mark` in this game: 1 or 2, where alone the person is 1
// and the computer 2.
int player_of(char mark);
// The name of player 1 or 2 as the prompts, the verdicts and the score write it.
const char *name_of(int player);
// The title's two lines, for two players or one.
const char *title();
// Writes the score so far: each player's wins by name, then the draws.
void write_score();
// Whether the game speaks in plain lines, for a screen reader or a braille
// display: as `when` says, or by default where the environment variable
// ACCESSIBLE holds `variable` (nullptr when unset) other than "" and "0", or
// `screen_reader()` says that one is running.
bool accessible_wanted(when_on when, const char *variable, bool (*screen_reader)());
// Reads the command line into the run's settings. Returns -1 when the games are
// to be played, or else the exit status, having answered --help or --version
// or named what is wrong with the command line.
int read_command_line(int argc, char *argv[]);
// Puts the game state back as a run starts it, for the next game.
void new_game();
// True while the game goes on, false once a line is complete or the grid is full.
bool gameover();
// Clears the screen (on a console only; a game's last board goes to the
// terminal's own screen) and draws the title, the legend, the game and the
// score when there are several, and the grid, and under it the box the
// computer has just taken and, for a person at a terminal on the game's own
// screens, how to move or stop.
void display_board();
// Plays one move of the player in turn, asking again until a free box is named.
// Returns early, with no mark placed, only when the player asks to stop the run
// (`stopped` is then true), standard input has ended or failed (std::cin is
// then false) or standard output can no longer be written.
void player_turn();
// Plays the computer's move for the mark in turn, shown as if it had been typed.
void computer_turn();
// The boxes the computer may choose now at its level, for the mark in turn: bit
// n - 1 stands for box n.
int computer_moves();
// One of computer_moves() at random: a box number, 1 to 9.
int computer_choice();
// Makes the computer's choices repeat for the same seed and the same moves.
void seed_computer(unsigned long seed);

// The game in plain lines (--accessible), each ending its line unless it asks:
// the opening, once a run; who plays which mark, at each game's start; the
// prompt; the move just made, by the player the turn has passed from; a
// refusal of a taken box, or of what is no box; the board, row by row; the
// verdict, with the line or lines that won; the score after a game, and the
// final one after the last; the run stopped after `finished` games; the
// question before the next game.
void say_opening();
void say_game_start();
void say_prompt();
void say_move(int box);
void say_taken(int box);
void say_not_a_box();
void say_board();
void say_verdict();
void say_score();
void say_stopped(int finished);
void say_next_game();

#endif
