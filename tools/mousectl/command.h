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

// Every line below is one line of text that may quote names, paths or words
// from files and from the command line: each is written printable (see
// PrintableText), so nothing it quotes can reach the terminal as a control
// character or start a line of its own. Multi-line output (listings, records)
// makes its names printable as it writes them.

// Prints "mousectl: <message>" to stderr.
void Warn(const std::string& message);
// Warn, then the failure exit code 1 to return.
int Fail(const std::string& message);
// Prints `line` and a line break to stdout.
void Say(const std::string& line);

} // namespace mousectl

#define MOUSECTL_CONCAT_INNER(a, b) a##b
#define MOUSECTL_CONCAT(a, b) MOUSECTL_CONCAT_INNER(a, b)
#define MOUSECTL_COMMAND(name, usage, summary, fn)                                                 \
    static const bool MOUSECTL_CONCAT(registered_command_, __LINE__) [[maybe_unused]] =            \
        ::mousectl::RegisterCommand({name, usage, summary, fn})
