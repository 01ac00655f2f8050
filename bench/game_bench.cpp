// Costs of the game's parts inside one process.
#include "in_process.h"

#include <benchmark/benchmark.h>

static void end_of_game_test(benchmark::State &state)
{
    // X holds boxes 1 and 5, O holds 2 and 4: no line is complete and five boxes are free, so the
    // game is still on.
    InProcess::new_game("XO3OX6789");
    for (auto _ : state)
        benchmark::DoNotOptimize(gameover());
}
BENCHMARK(end_of_game_test);

static void draw_board(benchmark::State &state)
{
    InProcess game;
    InProcess::new_game("XO3OX6789");
    for (auto _ : state) {
        display_board();
        benchmark::DoNotOptimize(game.shown());
    }
}
BENCHMARK(draw_board);

// One move that first has to get past a run of unreadable lines.
static void refuse_junk_lines(benchmark::State &state)
{
    InProcess game;
    std::string input;
    for (int i = 0; i < 1000; i++)
        input += "not a number\n";
    // The one valid answer, which lets the turn end once the 1000 lines before it are refused.
    input += "5\n";
    for (auto _ : state) {
        InProcess::new_game();
        game.type(input);
        player_turn();
        benchmark::DoNotOptimize(game.shown());
    }
    // Counts refused lines, not turns, so the rate reported is per junk line.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(refuse_junk_lines);

static void whole_game(benchmark::State &state)
{
    InProcess game;
    for (auto _ : state) {
        InProcess::new_game();
        // X takes 1, 2 and 3 against O's 4 and 5, winning with the top row on the fifth mark.
        game.type("1 4 2 5 3\n");
        // gameover() is true while play goes on.
        while (gameover()) {
            display_board();
            player_turn();
        }
        display_board();
        benchmark::DoNotOptimize(game.shown());
    }
}
BENCHMARK(whole_game);
