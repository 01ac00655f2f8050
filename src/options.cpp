// The command line, read as GNU programs read theirs: a long option's value after
// a space or '=', a short option's after a space or attached ("-cO"), "--" ends
// the options, the last of a repeated option wins, and the first --help,
// --version or error decides. The arguments are read in place: nothing is copied.
#include "console.h"
#include "game_state.h"
#include "version.h"

#include <cstring>
#include <iostream>

namespace {

const char help[] = "Usage: tictactoe [OPTION]...\n"
                    "Noughts and crosses for two players at one keyboard, or for one player\n"
                    "against the computer.\n"
                    "\n"
                    "  -c, --computer=MARK  the computer plays MARK: X (it moves first) or O\n"
                    "  -l, --level=LEVEL    how well it plays: easy, medium or hard (the default)\n"
                    "  -s, --seed=N         make its choices repeat: N from 0 to 4294967295\n"
                    "  -h, --help           show this help and exit\n"
                    "  -V, --version        show the version and the license and exit\n"
                    "\n"
                    "At each prompt, type the number of a free box and press Enter; the boxes\n"
                    "are numbered 1 to 9, left to right and top to bottom.\n"
                    "\n"
                    "Exit status: 0 the game was played to its end, 1 input ended or could not\n"
                    "be read, 2 output could not be written, 64 the command line was wrong.\n";

const char version[] = "tictactoe " TICTACTOE_VERSION "\n" TICTACTOE_COPYRIGHT "\n"
                       "MIT License: you may use, copy, change and share it; it comes with\n"
                       "no warranty. See the LICENSE file for the terms.\n";

const int usage_status = 64; // EX_USAGE

enum class option { computer, level, seed, help, version };

struct option_name {
    option id;
    char short_name;
    const char *long_name;
    bool takes_value;
};

const option_name options[] = {
    {option::computer, 'c', "computer", true}, {option::level, 'l', "level", true},
    {option::seed, 's', "seed", true},         {option::help, 'h', "help", false},
    {option::version, 'V', "version", false},
};

// Names what is wrong, in one line on standard error; the exit status for it.
int usage_error(const char *a, const char *b = "", const char *c = "", const char *d = "")
{
    std::cerr << "tictactoe: " << a << b << c << d << "; try 'tictactoe --help'\n";
    return usage_status;
}

// Writes `text` to standard output; the exit status.
int answer(const char *text)
{
    return (std::cout << text).flush() ? 0 : output_failed();
}

// The seed in `text`, a decimal number of 32 bits, or -1 when it is not one.
long long seed_from(const char *text)
{
    long long seed = 0;
    for (const char *p = text; *p != '\0'; p++) {
        if (*p < '0' || *p > '9' || seed > 0xffffffffLL)
            return -1;
        seed = seed * 10 + (*p - '0');
    }
    return *text == '\0' || seed > 0xffffffffLL ? -1 : seed;
}

// Takes `value` for the option called `name`; -1 when it is good, else the exit status.
int take(option id, const char *name, const char *value)
{
    switch (id) {
    case option::computer:
        if (std::strlen(value) != 1 || std::strchr("XxOo", value[0]) == nullptr)
            return usage_error(name, " takes X or O, not '", value, "'");
        computer = value[0] == 'x' || value[0] == 'X' ? 'X' : 'O';
        break;
    case option::level:
        if (std::strcmp(value, "easy") == 0)
            computer_level = level::easy;
        else if (std::strcmp(value, "medium") == 0)
            computer_level = level::medium;
        else if (std::strcmp(value, "hard") == 0)
            computer_level = level::hard;
        else
            return usage_error(name, " takes easy, medium or hard, not '", value, "'");
        break;
    case option::seed: {
        const long long seed = seed_from(value);
        if (seed < 0)
            return usage_error(name, " takes a number from 0 to 4294967295, not '", value, "'");
        seed_computer(static_cast<unsigned long>(seed));
        break;
    }
    case option::help:
        return answer(help);
    case option::version:
        return answer(version);
    }
    return -1;
}

} // namespace

int read_command_line(int argc, char *argv[])
{
    const char *needs_computer = nullptr; // the last --level or --seed given
    bool options_ended = false;
    for (int i = 1; i < argc; i++) {
        char *arg = argv[i];
        if (options_ended || arg[0] != '-' || arg[1] == '\0')
            return usage_error("unexpected argument '", arg, "'");
        if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
            continue;
        }
        const option_name *found = nullptr;
        const char *value = nullptr;
        const char short_form[3] = {'-', arg[1], '\0'};
        const char *name = arg;
        if (arg[1] == '-') {
            char *equals = std::strchr(arg, '=');
            if (equals != nullptr) {
                *equals = '\0'; // the name ends here, and the value follows
                value = equals + 1;
            }
            for (const option_name &o : options)
                if (std::strcmp(arg + 2, o.long_name) == 0)
                    found = &o;
            if (found == nullptr)
                return usage_error("unknown option '", arg, "'");
            if (!found->takes_value && value != nullptr)
                return usage_error("option '", arg, "' takes no value");
        } else {
            // One short option, its value attached or not (-cO); after -h or
            // -V the rest of a cluster such as -hV does not matter.
            name = short_form;
            for (const option_name &o : options)
                if (arg[1] == o.short_name)
                    found = &o;
            if (found == nullptr)
                return usage_error("unknown option '", short_form, "'");
            if (found->takes_value && arg[2] != '\0')
                value = arg + 2;
        }
        if (found->takes_value && value == nullptr) {
            if (i + 1 == argc)
                return usage_error("option '", name, "' needs a value");
            value = argv[++i];
        }
        const int status = take(found->id, name, value == nullptr ? "" : value);
        if (status >= 0)
            return status;
        if (found->id == option::level || found->id == option::seed)
            needs_computer = found->long_name;
    }
    if (needs_computer != nullptr && computer == 0)
        return usage_error("--", needs_computer, " needs --computer");
    return -1;
}
