#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "command.h"

namespace mousectl {
namespace {

std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

std::set<std::string, std::less<>>& ValueOptions() {
    static std::set<std::string, std::less<>> options{"--sensor", "--name", "-o", "--folder"};
    return options;
}

bool TakesValue(std::string_view word) { return ValueOptions().count(word) != 0; }

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: mousectl COMMAND [ARGS]\n\ncommands:\n");
    for (const auto& [name, command] : Commands()) {
        std::fprintf(out, "  %-44s %s\n", command.usage, command.summary);
    }
    std::fprintf(out,
                 "\nThe program folder is the folder of mousectl, or $MOUSECFG_HOME when set.\n");
}

}  // namespace

std::vector<std::string> Args::positional() const {
    std::vector<std::string> result;
    for (size_t i = 0; i < words_.size(); ++i) {
        if (TakesValue(words_[i])) {
            ++i;
        } else if (words_[i].rfind("--", 0) != 0) {
            result.push_back(words_[i]);
        }
    }
    return result;
}

std::optional<std::string> Args::option(std::string_view name) const {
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

void Args::DeclareValueOption(std::string_view name) { ValueOptions().emplace(name); }

bool RegisterCommand(const Command& command) {
    Commands().emplace(command.name, command);
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "mousectl: %s\n", message.c_str());
    return 1;
}

}  // namespace mousectl

int main(int argc, char** argv) {
    using namespace mousectl;
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const auto found = Commands().find(argv[1]);
    if (found == Commands().end()) {
        std::fprintf(stderr, "mousectl: unknown command '%s'\n\n", argv[1]);
        PrintUsage(stderr);
        return 2;
    }
    return found->second.run(Args({argv + 2, argv + argc}));
}
