// Noughts and crosses for two players at one keyboard, or for one against the
// computer: main reads the command line, chooses once how the run is shown
// (`run_view`), plays the games with the score and the question between them,
// and ends with the exit status: 0 when every game was played to its end, a
// player stopped or --help or --version was answered; 1 when input ended or
// failed first; 2 when output failed, whatever else happened; 64 for a wrong
// command line.
#include "tictactoe.h"

#include <cstdlib>
#include <iostream>

// Says on standard error that standard output failed; the exit status for it.
static int output_failed()
{
    run_view->failed(trouble::output, output_error());
    return 2;
}

// Ends a run whose input has run out or failed, in a game or `between_games`:
// the line left open (a prompt, a question) is ended, the score of the games
// finished given, and the reason told, unless the screen itself has failed.
static int input_failed(bool between_games)
{
    close_screen();
    end_line();
    run_view->final_score(progress.game_number - (between_games ? 0 : 1));
    record_said();
    if (!std::cout.flush())
        return output_failed();
    if (const int error = input_error())
        run_view->failed(trouble::input_unreadable, error);
    else
        run_view->failed(
            between_games ? trouble::input_ended_between_games : trouble::input_ended_in_game, 0);
    return 1;
}

// Ends a run that a player has stopped after `finished` games.
static int game_stopped(int finished)
{
    close_screen();
    run_view->stopped();
    run_view->final_score(finished);
    record_said();
    return std::cout.flush() ? 0 : output_failed();
}

// Plays one game to its verdict; -1 when it got there, or else the exit status.
static int play_game()
{
    open_screen();
    run_view->game_start();
    while (gameover()) {
        run_view->position();
        if (turn == computer_mark())
            computer_turn();
        else
            player_turn();
        if (!std::cout)
            return output_failed();
        if (progress.stopped)
            return game_stopped(progress.game_number - 1);
        if (!std::cin)
            return input_failed(false);
    }
    run_view->position();
    run_view->verdict();
    return -1;
}

// Asks whether to play the next game, until answered: enter, stop or ended.
static answer next_game_wanted()
{
    answer a = answer::recap;
    while (a == answer::recap) {
        run_view->question();
        a = wait_for_enter();
        if (a == answer::recap)
            run_view->recap(true);
    }
    return a;
}

// Answers what the command line asks for instead of the games; the exit status.
static int answer_instead(asked what, const wrong_command_line &wrong)
{
    if (what == asked::wrong) {
        run_view->wrong(wrong);
        return 64; // EX_USAGE
    }
    if (what == asked::record) {
        const int status = record_shown();
        return std::cout.flush() ? status : output_failed();
    }
    (what == asked::help ? run_view->help : run_view->version)();
    return std::cout.flush() ? 0 : output_failed();
}

// Plays the games the command line asks for; the exit status.
static int play(int argc, char *argv[])
{
    wrong_command_line wrong;
    const asked what = read_command_line(argc, argv, wrong);
    const bool by_ear_wanted = accessible_wanted(
        settings.accessible_when, std::getenv("ACCESSIBLE"), // NOLINT(concurrency-mt-unsafe)
        screen_reader_running);
    run_view = by_ear_wanted ? &by_ear : &by_eye;
    if (what != asked::games)
        return answer_instead(what, wrong);
    start_reading(by_ear_wanted);
    if (settings.seed >= 0)
        seed_computer(static_cast<unsigned long>(settings.seed));
    catch_signals();
    run_view->start();

    for (progress.game_number = 1; progress.game_number <= settings.games; progress.game_number++) {
        if (progress.game_number > 1)
            new_game();
        if (progress.game_number > 1 && settings.alternate) // the other side moves first
            progress.swapped = !progress.swapped;
        if (const int status = play_game(); status >= 0)
            return status;
        record_game();
        if (settings.games > 1) {
            if (draw)
                progress.draws++;
            else
                progress.wins[player_of(last_mover()) - 1]++;
            run_view->score();
        }
        const bool last = progress.game_number == settings.games;
        if (last)
            record_said();
        // An end of input already seen leaves no one to play the next game.
        if (!last && std::cin.eof())
            return input_failed(true);
        if (!last && players_at_terminal()) {
            const answer a = next_game_wanted();
            if (a == answer::stop)
                return game_stopped(progress.game_number);
            if (a != answer::enter)
                return std::cout ? input_failed(true) : output_failed();
        }
        if (!std::cout.flush())
            return output_failed();
    }
    return 0;
}

int main(int argc, char *argv[])
{
    open_streams();
    return finish(play(argc, argv));
}
