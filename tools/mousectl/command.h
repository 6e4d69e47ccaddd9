#pragma once
// mousectl's command table. Each command lives in its own file and registers
// itself:
//
//   static int RunShow(const Args& args) { ... }
//   MOUSECTL_COMMAND("show", "show", "print the current profile", RunShow);
//
// A command returns the process exit code; errors go to stderr via Fail().

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousectl {

// The words after the command name, with simple option lookup.
class Args {
  public:
    explicit Args(std::vector<std::string> words) : words_(std::move(words)) {}

    // Positional words (those not consumed as options), in order.
    std::vector<std::string> positional() const;
    // Value of "--name VALUE"; nullopt when absent.
    std::optional<std::string> option(std::string_view name) const;
    // True when "--name" appears.
    bool flag(std::string_view name) const;
    // Options that take a value; everything else starting with "--" is a flag.
    static void DeclareValueOption(std::string_view name);

  private:
    std::vector<std::string> words_;
};

using CommandFn = int (*)(const Args&);

struct Command {
    const char* name;    // one word, or two for a command family ("set stage")
    const char* usage;   // e.g. "inspect FILE [--json]"
    const char* summary; // one line for the help text
    CommandFn run;
};

bool RegisterCommand(const Command& command);

// Prints "mousectl: <message>" to stderr and returns the failure exit code 1.
int Fail(const std::string& message);

} // namespace mousectl

#define MOUSECTL_CONCAT_INNER(a, b) a##b
#define MOUSECTL_CONCAT(a, b) MOUSECTL_CONCAT_INNER(a, b)
#define MOUSECTL_COMMAND(name, usage, summary, fn)                                                 \
    static const bool MOUSECTL_CONCAT(registered_command_, __LINE__) [[maybe_unused]] =            \
        ::mousectl::RegisterCommand({name, usage, summary, fn})
