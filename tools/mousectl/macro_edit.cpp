// mousectl macro loop, macro delay, macro insert-move: a macro's loop count,
// one action's pause, and a pointer move inserted, with the macro page's
// corrections (a number out of range is held to the nearest limit and the
// line says so) and its store: saved at once, refreshed in every button that
// uses the macro. Locked macros are refused.

#include "command.h"
#include "common/name_text.h"
#include "macros/macro_actions.h"
#include "model/edit_filters.h"
#include "store_session.h"

#include <algorithm>
#include <functional>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;

// Registers "--after" as an option that takes a value while namespace statics are initialised. As
// a result, Args::positional drops the action number that follows it and UnknownOption steps over
// it instead of checking it. The comma expression only gives the call a bool to initialise.
[[maybe_unused]] const bool kAfterTakesValue = (Args::DeclareValueOption("--after"), true);

// True for an optional leading '-' followed by at least one ASCII digit: "-5" and "42" pass, while
// "", "-", "+5" and "4.5" fail.
bool IsNumber(const std::string& word) {
    const std::size_t digits = !word.empty() && word[0] == '-' ? 1 : 0;
    return word.size() > digits && std::all_of(word.begin() + long(digits), word.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
}

// The number a word holds after the page's correction, and a note when the
// correction changed it.
template <class Correct>
Result<std::int64_t> Corrected(const std::string& what, const std::string& word, Correct correct,
                               std::string& note) {
    if (!IsNumber(word)) {
        return Error{what + " must be a whole number, not '" + word + "'"};
    }
    // The range rule belongs to the correction passed in; this function only checks the word's
    // form, converts it and compares.
    const std::int64_t value = correct(Utf8ToUtf16(word));
    // The comparison is textual, so a note appears whenever the corrected value's decimal form
    // differs from the typed word. For example, a correction that returns 255 for "300" yields "
    // (300 held to 255)".
    if (std::to_string(value) != word) {
        note = " (" + word + " held to " + std::to_string(value) + ")";
    }
    return value;
}

// Maps WORD to an existing action row. The number is clamped to -1..kMacroActionCount before the
// int cast, so a huge word cannot wrap into a valid row, and HasRow decides whether that row
// exists. The error names the macro's action count.
Result<int> ActionRow(const std::string& word, const MacroActions& actions) {
    if (!IsNumber(word) || !actions.HasRow(static_cast<int>(std::clamp<std::int64_t>(
                               LeadingNumber(Utf8ToUtf16(word)), -1, kMacroActionCount)))) {
        return Error{"there is no action " + word + " (the macro has " +
                     std::to_string(actions.count) + ", counted from 0)"};
    }
    return static_cast<int>(LeadingNumber(Utf8ToUtf16(word)));
}

using MacroEdit = std::function<Result<std::string>(MacroActions& actions, std::uint16_t& loops)>;

// Runs `edit` on the working copy of FOLDER/NAME and stores it as the page
// does; prints "macro FOLDER/NAME: <line>".
int EditMacro(const std::string& folder, const std::string& name, const MacroEdit& edit) {
    // Everything runs inside one store session, and the lambda's return is the command's exit
    // code.
    return WithStores([&](StoreSession& session) {
        const std::string shown = folder + "/" + name;
        const auto index = session.macros.FindItem(Utf8ToUtf16(folder), Utf8ToUtf16(name));
        if (!index) {
            return Fail("there is no macro " + shown);
        }
        // The record is only read here, and the edit works on copies. A failing edit therefore
        // returns before StoreEditedMacro is reached and leaves the record as it was.
        const MacroRecord& macro = session.macros.records()[*index];
        // Any nonzero lock value refuses the command before the actions are decoded.
        if (macro.locked != 0) {
            return Fail("macro " + shown + " is locked: its actions are neither shown nor changed");
        }
        MacroActions actions = MacroActions::FromRecord(macro);
        std::uint16_t loops = macro.loop_count;
        // The edit may change the actions, the loop count or both; the text it returns becomes the
        // tail of the printed line.
        const Result<std::string> line = edit(actions, loops);
        if (!line.ok()) {
            return Fail(line.error());
        }
        const auto change =
            StoreEditedMacro(session.macros, *index, actions.entries, actions.count, loops);
        if (!change.ok()) {
            return Fail(change.error());
        }
        // The line prints the folder and name from the stored change rather than the typed words.
        Say("macro " + Utf16ToUtf8(change->folder) + "/" + Utf16ToUtf8(change->name) + ": " +
            *line);
        // Saving and refreshing happen only after the line has been printed, and the result of
        // this step is the exit code.
        return SaveRefreshedProfiles(session, *change);
    });
}

int RunLoop(const Args& args) {
    const auto words = args.positional();
    // Exactly three words are required; option words are not counted because positional() drops
    // them.
    if (words.size() != 3) {
        return Fail("usage: mousectl macro loop FOLDER NAME COUNT");
    }
    return EditMacro(words[0], words[1],
                     [&](MacroActions&, std::uint16_t& loops) -> Result<std::string> {
                         std::string note;
                         const auto count = Corrected("COUNT", words[2], CorrectLoopCount, note);
                         if (!count.ok()) {
                             return Error{count.error()};
                         }
                         // The corrected count is written back through the reference EditMacro
                         // passed in, which then hands it to StoreEditedMacro.
                         loops = static_cast<std::uint16_t>(*count);
                         return "loop count " + std::to_string(loops) + note;
                     });
}

int RunDelay(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 4) {
        return Fail("usage: mousectl macro delay FOLDER NAME ACTION MS");
    }
    return EditMacro(words[0], words[1],
                     [&](MacroActions& actions, std::uint16_t&) -> Result<std::string> {
                         // The action is checked before MS is read, so when both words are wrong
                         // only the action error is reported.
                         const auto row = ActionRow(words[2], actions);
                         if (!row.ok()) {
                             return Error{row.error()};
                         }
                         std::string note;
                         const auto delay = Corrected("MS", words[3], CorrectDelay, note);
                         if (!delay.ok()) {
                             return Error{delay.error()};
                         }
                         // Only the delay of the chosen row changes; its other fields and the loop
                         // count stay as they were.
                         actions.entries[static_cast<std::size_t>(*row)].delay_ms =
                             static_cast<std::uint16_t>(*delay);
                         return "action " + std::to_string(*row) + " pauses " +
                                std::to_string(*delay) + " ms" + note;
                     });
}

int RunInsertMove(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 4) {
        return Fail("usage: mousectl macro insert-move FOLDER NAME X Y [--after ACTION]");
    }
    const std::optional<std::string> after = args.option("--after");
    return EditMacro(
        words[0], words[1], [&](MacroActions& actions, std::uint16_t&) -> Result<std::string> {
            // -1 tells InsertPointerMove that no action was selected, which is the case without
            // --after.
            int selected = -1;
            if (after) {
                const auto row = ActionRow(*after, actions);
                if (!row.ok()) {
                    return Error{row.error()};
                }
                selected = *row;
            }
            std::string note_x;
            std::string note_y;
            // Both coordinates are corrected before either is checked; when both are bad, X's
            // error is the one reported.
            const auto x = Corrected("X", words[2], CorrectCoordinate, note_x);
            const auto y = Corrected("Y", words[3], CorrectCoordinate, note_y);
            if (!x.ok() || !y.ok()) {
                return Error{!x.ok() ? x.error() : y.error()};
            }
            // InsertPointerMove returns the new row's index, or nothing when it refuses; the error
            // then reports the current count against kPointerMoveRoom.
            const auto row = InsertPointerMove(actions, selected, static_cast<std::int32_t>(*x),
                                               static_cast<std::int32_t>(*y));
            if (!row) {
                return Error{"the macro has " + std::to_string(actions.count) +
                             " actions; a pointer move is inserted only below " +
                             std::to_string(kPointerMoveRoom)};
            }
            return "pointer move to " + std::to_string(*x) + ", " + std::to_string(*y) + note_x +
                   note_y + " inserted as action " + std::to_string(*row);
        });
}

} // namespace

// UnknownOption accepts only options that a command's usage line spells as a whole word. That is
// why "[--after ACTION]" in this usage line is what lets insert-move take --after.
MOUSECTL_COMMAND("macro loop", "macro loop FOLDER NAME COUNT",
                 "how often one press plays a macro (held to 1..255)", RunLoop);
MOUSECTL_COMMAND("macro delay", "macro delay FOLDER NAME ACTION MS",
                 "the pause after one action, counted from 0 (held to 10..65535 ms)", RunDelay);
// A negative coordinate such as -5 would otherwise be refused as an unknown option; after "--",
// positional() keeps it as a plain word.
MOUSECTL_COMMAND("macro insert-move", "macro insert-move FOLDER NAME X Y [--after ACTION]",
                 "insert a pointer move (held to -32767..32767; negative numbers after --)",
                 RunInsertMove);

} // namespace mousectl
