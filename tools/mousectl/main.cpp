/*
 * Keeps a registry of commands, filled by registrations that run before main, and sends the
 * command line to one of them. main matches a two-word command name before a one-word one, answers
 * help, and refuses any option the command's usage line does not spell. It then hands the
 * remaining words to the command through Args. Args reads those words against a shared set of
 * options that take a value, which other files extend through DeclareValueOption before main runs.
 * Warn, Fail and Say pass every message through PrintableText before it reaches stderr or stdout.
 */
#include "command.h"
#include "common/name_text.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace mousectl {
namespace {

// A function-local static is built on first use, so registrations from other files made during
// static initialisation never meet an unconstructed map.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

// The transparent comparator lets TakesValue look up a string_view without building a string; this
// set is also built on first use, for DeclareValueOption calls made before main.
std::set<std::string, std::less<>>& ValueOptions() {
    static std::set<std::string, std::less<>> options{"--sensor", "--name", "-o", "--folder"};
    return options;
}

bool TakesValue(std::string_view word) {
    return ValueOptions().count(word) != 0;
}

// Commands are listed in name order because the registry is a std::map.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: mousectl COMMAND [ARGS]\n\ncommands:\n");
    for (const auto& [name, command] : Commands()) {
        std::fprintf(out, "  %-44s %s\n", command.usage, command.summary);
    }
    std::fprintf(out, "\nWords after \"--\" are never options (for names starting with '-').\n");
    std::fprintf(out,
                 "\nThe program folder is the folder of mousectl, or $MOUSECFG_HOME when set.\n");
}

// The options a command accepts are the ones its usage line names, so the
// help text and the check can never disagree.
bool UsageNames(const Command& command, std::string_view option) {
    // Accepts OPTION only as a whole word, bounded by a space, '[', ']' or the line's ends. In
    // "... X Y [--after ACTION]", "--after" matches, while "--aft" is found but is followed by
    // 'e', so the search continues past it and fails.
    std::string_view usage = command.usage;
    size_t start = 0;
    while ((start = usage.find(option, start)) != std::string_view::npos) {
        const size_t end = start + option.size();
        const bool starts_word = start == 0 || usage[start - 1] == ' ' || usage[start - 1] == '[';
        const bool ends_word = end == usage.size() || usage[end] == ' ' || usage[end] == ']';
        if (starts_word && ends_word) {
            return true;
        }
        start = end;
    }
    return false;
}

// An option the command does not know (a typo such as --protect, or the
// --name=VALUE form) is refused rather than ignored, so nothing runs with a
// meaning the user did not ask for.
std::optional<std::string> UnknownOption(const Command& command,
                                         const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            break;
        }
        // A single "-" is a plain word. Any longer word starting with '-', a negative number
        // included, must be named by the usage line.
        if (word.size() > 1 && word[0] == '-' && !UsageNames(command, word)) {
            return word;
        }
        // The word after a value-taking option is its value, so it is skipped even if it starts
        // with '-'.
        if (TakesValue(word)) {
            ++i;
        }
    }
    return std::nullopt;
}

} // namespace

// With --after declared, ["A", "--after", "2", "B"] gives ["A", "B"]: option words are dropped and
// their values skipped.
std::vector<std::string> Args::positional() const {
    std::vector<std::string> result;
    for (size_t i = 0; i < words_.size(); ++i) {
        if (words_[i] == "--") { // everything after "--" is a plain word, even "-x"
            result.insert(result.end(), words_.begin() + static_cast<long>(i) + 1, words_.end());
            break;
        }
        if (TakesValue(words_[i])) {
            ++i;
        } else if (words_[i].rfind("-", 0) != 0 || words_[i] == "-") {
            result.push_back(words_[i]);
        }
    }
    return result;
}

std::optional<std::string> Args::option(std::string_view name) const {
    // The first occurrence wins; an option given as the last word has no value and gives nullopt.
    for (size_t i = 0; i + 1 < words_.size(); ++i) {
        if (words_[i] == name) {
            return words_[i + 1];
        }
    }
    return std::nullopt;
}

bool Args::flag(std::string_view name) const {
    return std::find(words_.begin(), words_.end(), name) != words_.end();
}

void Args::DeclareValueOption(std::string_view name) {
    ValueOptions().emplace(name);
}

bool RegisterCommand(const Command& command) {
    // emplace keeps the first registration when a name repeats; the true return lets a
    // registration initialise a static bool.
    Commands().emplace(command.name, command);
    return true;
}

void Warn(const std::string& message) {
    const std::string line = "mousectl: " + mousecfg::PrintableText(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int Fail(const std::string& message) {
    Warn(message);
    return 1;
}

void Say(const std::string& line) {
    std::cout << mousecfg::PrintableText(line) << '\n';
}

} // namespace mousectl

int main(int argc, char** argv) {
    using namespace mousectl;
    const auto asks_help = [](std::string_view word) {
        return word == "--help" || word == "-h" || word == "help";
    };
    if (argc < 2 || asks_help(argv[1])) {
        PrintUsage(argc < 2 ? stderr : stdout);
        // No command at all is a usage error: exit 2, with usage on stderr. Asking for help prints
        // to stdout and exits 0.
        return argc < 2 ? 2 : 0;
    }
    // A command of two words ("set stage") is looked up before one of one.
    const bool two_words = argc >= 3 && Commands().count(std::string(argv[1]) + " " + argv[2]) != 0;
    const auto found =
        Commands().find(two_words ? std::string(argv[1]) + " " + argv[2] : std::string(argv[1]));
    if (found == Commands().end()) {
        Warn("unknown command '" + std::string(argv[1]) + "'");
        std::fputc('\n', stderr);
        PrintUsage(stderr);
        return 2;
    }
    std::vector<std::string> words(argv + (two_words ? 3 : 2), argv + argc);
    // Help for one command is given only when the help word is its sole argument.
    if (words.size() == 1 && asks_help(words[0])) {
        std::printf("usage: mousectl %s\n  %s\n", found->second.usage, found->second.summary);
        return 0;
    }
    if (const auto unknown = UnknownOption(found->second, words)) {
        Warn(std::string(found->second.name) + " does not take the option '" + *unknown + "'");
        std::fprintf(stderr, "usage: mousectl %s\n", found->second.usage);
        return 1;
    }
    return found->second.run(Args(std::move(words)));
}
