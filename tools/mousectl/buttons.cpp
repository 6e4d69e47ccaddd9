// mousectl set mode, set button and buttons: the button page's edits through
// the same rules (left-button protection, macro and gun limits, the
// mode-switch twin, the dialogs' results), saved as the window saves them.

#include "command.h"
#include "common/name_text.h"
#include "model/action_catalogue.h"
#include "model/profile_defaults.h"
#include "profile_edit.h"
#include "record_text.h"
#include "settings/button_dialog_rules.h"
#include "settings/button_rules.h"
#include "settings/button_shortcut_text.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

namespace mousectl {
namespace {

using namespace mousecfg;

// The English text of "one_left_click_text", the window's message for this
// refusal (mousectl has no language file).
constexpr char kOneLeftClickText[] = "At least one button must keep the left click.";

// The comma expression registers the three value options during static initialisation and yields
// true, so it can initialise a constant. Once registered, Args takes the word after each of these
// options as its value instead of as a positional word.
[[maybe_unused]] const bool kButtonOptions =
    (Args::DeclareValueOption("--mode"), Args::DeclareValueOption("--left-color"),
     Args::DeclareValueOption("--color"), true);

// Accepts only text that is entirely a decimal integer. Empty text, a leading '+' or space, "12x"
// and "1e3" (parsing stops at 'e') all give nullopt.
std::optional<long long> Integer(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Turns the 1-based slot the user types into a 0-based index, so "17" becomes 16. Anything outside
// 1..kButtonCount, or not a number, is refused with the slot text quoted.
Result<int> SlotArgument(const std::string& text) {
    const auto number = Integer(text);
    if (!number || *number < 1 || *number > kButtonCount)
        return Error{"no button slot '" + text + "' (1-16 office, 17-32 game)"};
    return static_cast<int>(*number - 1);
}

// "RRGGBB" (or "#RRGGBB") as a stored colour.
Result<std::uint32_t> ColorArgument(const std::string& text) {
    // The '#' is optional and the hex digits may be upper or lower case. Exactly six digits must
    // be consumed: "12345G" stops at 'G' and "1234567" fails the size check. The colour is given a
    // full 0xFF alpha byte before it is converted to the stored form.
    std::string_view hex = text;
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
    if (hex.size() != 6 || error != std::errc{} || end != hex.data() + hex.size())
        return Error{"'" + text + "' is no colour RRGGBB"};
    return UiColorToStored(0xFF000000u | rgb);
}

Result<std::int32_t> ModeArgument(const std::string& text) {
    // Valid modes are 0 up to kRepeatModeCount - 1. The message lists 0, 1 or 2, so it must be
    // kept in step with that constant.
    const auto mode = Integer(text);
    if (!mode || *mode < 0 || *mode >= kRepeatModeCount)
        return Error{"--mode takes 0, 1 or 2, not '" + text + "'"};
    return static_cast<std::int32_t>(*mode);
}

// Only the left-click refusal uses the window's English message, because there is no language
// file; every other refusal takes its text from RefusalText.
std::string RefusalMessage(ButtonRefusal refusal) {
    if (refusal == ButtonRefusal::kNoLeftClick)
        return kOneLeftClickText;
    return std::string(RefusalText(refusal));
}

// The slot is shown 1-based, matching what the user typed, and the action is shown as ActionText
// renders it.
std::string SlotLine(const ProfileRecord& profile, int slot) {
    return SlotName(slot) + " (slot " + std::to_string(slot + 1) +
           "): " + ActionText(profile.buttons[slot]);
}

// The options each kind of item takes; anything else given is refused.
struct ItemOptions {
    // The dialog that StartButtonCommand reports for an item; it is used to find the matching row
    // of the table below.
    ButtonDialog dialog;
    std::vector<std::string_view> options;
    // Counts only the words after SLOT and ITEM. For example, "3 fire_click 5 20" has 2 such
    // words.
    std::size_t words; // arguments after ITEM
    const char* usage;
};
// One row per dialog. SetButton's switch handles the same five dialogs, so each dialog it
// dispatches on has a word count checked here.
const ItemOptions kItemOptions[] = {
    {ButtonDialog::kNone, {}, 0, "SLOT ITEM"},
    {ButtonDialog::kShortcut, {}, 1, "SLOT shortcut KEYS"},
    {ButtonDialog::kFireClick, {}, 2, "SLOT fire_click TIMES DELAY"},
    {ButtonDialog::kSelectMacro,
     {"--mode", "--left-color"},
     2,
     "SLOT select_macro FOLDER NAME [--mode 0|1|2] [--left-color RRGGBB]"},
    {ButtonDialog::kSelectGun,
     {"--mode", "--color"},
     2,
     "SLOT select_gun FOLDER NAME [--mode 0|1|2] [--color RRGGBB]"},
};

// Finds the row for the dialog and refuses the command with that row's usage when the word count
// differs or when --mode, --left-color or --color is given but the row does not list it. For
// example, a plain item given --mode gets "usage: mousectl set button SLOT ITEM". A dialog with no
// row passes unchecked.
Status CheckArguments(const Args& args, ButtonDialog dialog, std::size_t words) {
    for (const ItemOptions& item : kItemOptions) {
        if (item.dialog != dialog)
            continue;
        bool fits = words == item.words;
        for (const std::string_view option : {"--mode", "--left-color", "--color"})
            if (args.option(option) &&
                std::find(item.options.begin(), item.options.end(), option) == item.options.end())
                fits = false;
        if (!fits)
            return Error{std::string("usage: mousectl set button ") + item.usage};
    }
    return {};
}

// The keys text is parsed first, and a parse error is passed through unchanged, so the slot is
// written only with a valid shortcut.
Result<std::string> AssignShortcut(ProfileRecord& profile, int slot, const std::string& keys) {
    const auto choice = ParseShortcutText(keys);
    if (!choice)
        return Error{choice.error()};
    ApplyShortcut(profile.buttons[slot], *choice);
    return SlotLine(profile, slot);
}

// Both words must be whole numbers. Each is then clamped, and when either clamp changed the typed
// number, the printed line says so and the corrected values are stored.
Result<std::string> AssignFireClick(ProfileRecord& profile, int slot, const std::string& times,
                                    const std::string& delay) {
    const auto typed_times = Integer(times);
    const auto typed_delay = Integer(delay);
    if (!typed_times || !typed_delay)
        return Error{"fire_click takes two whole numbers, TIMES and DELAY"};
    const FireClickChoice choice{ClampFireClickTimes(*typed_times),
                                 ClampFireClickDelay(*typed_delay)};
    ApplyFireClick(profile.buttons[slot], choice);
    std::string line = SlotLine(profile, slot);
    if (choice.times != *typed_times || choice.delay != *typed_delay)
        line += " (corrected to 0-255 times and a delay of 1-255)";
    return line;
}

template <class Library>
Result<std::int32_t> FindLibraryItem(const Library& library, const char* kind,
                                     const std::string& folder, const std::string& name) {
    // Library names are stored in UTF-16, so the UTF-8 command-line words are converted before the
    // lookup. A miss names the item as FOLDER/NAME.
    const auto index = library.FindItem(Utf8ToUtf16(folder), Utf8ToUtf16(name));
    if (!index)
        return Error{std::string("no ") + kind + " " + folder + "/" + name};
    return static_cast<std::int32_t>(*index);
}

Result<std::string> AssignMacro(ProfileRecord& profile, int slot, const Args& args,
                                const std::vector<std::string>& words, StoreSession& session) {
    const auto index = FindLibraryItem(session.macros, "macro", words[2], words[3]);
    if (!index)
        return Error{index.error()};
    // Starts from the slot's current selection, so a mode that is not given keeps its earlier
    // value. The left-colour choice, by contrast, is set fresh on every call: without
    // --left-color, left_macro is false and color is reset.
    MacroChoice choice = MacroSelectionStart(profile.buttons[slot]);
    choice.macro_index = *index;
    if (const auto mode = args.option("--mode")) {
        const auto parsed = ModeArgument(*mode);
        if (!parsed)
            return Error{parsed.error()};
        choice.mode = *parsed;
    }
    choice.left_macro = args.option("--left-color").has_value();
    choice.color = 0xFF;
    if (choice.left_macro) {
        const auto color = ColorArgument(*args.option("--left-color"));
        if (!color)
            return Error{color.error()};
        choice.color = *color;
    }
    // The refusal is decided by the selection rules against the loaded macro list, and only its
    // message reaches the user.
    const ButtonRefusal refusal = ApplyMacroSelection(profile, slot, session.loaded.macros, choice);
    if (refusal != ButtonRefusal::kNone)
        return Error{RefusalMessage(refusal)};
    return SlotLine(profile, slot);
}

Result<std::string> AssignGun(ProfileRecord& profile, int slot, const Args& args,
                              const std::vector<std::string>& words, StoreSession& session) {
    const auto index = FindLibraryItem(session.guns, "recoil pattern", words[2], words[3]);
    if (!index)
        return Error{index.error()};
    // Unlike the macro case, the colour from the current selection is kept unless --color replaces
    // it.
    GunChoice choice = GunSelectionStart(profile.buttons[slot]);
    choice.gun_index = *index;
    if (const auto mode = args.option("--mode")) {
        const auto parsed = ModeArgument(*mode);
        if (!parsed)
            return Error{parsed.error()};
        choice.mode = *parsed;
    }
    if (const auto text = args.option("--color")) {
        const auto color = ColorArgument(*text);
        if (!color)
            return Error{color.error()};
        choice.color = *color;
    }
    const ButtonRefusal refusal = ApplyGunSelection(profile, slot, session.loaded.guns, choice);
    if (refusal != ButtonRefusal::kNone)
        return Error{RefusalMessage(refusal)};
    return SlotLine(profile, slot);
}

// The checks run in a fixed order: word count, slot, known item name, the item's argument shape,
// then the rule refusal, so a wrongly shaped command always gets its usage line first. The
// indexing into words[2] and words[3] below relies on CheckArguments having confirmed the word
// count for that dialog.
Result<std::string> SetButton(ProfileRecord& profile, EditScope& scope, const Args& args) {
    const std::vector<std::string> words = args.positional();
    if (words.size() < 2)
        return Error{"usage: mousectl set button SLOT ITEM [ARGS]"};
    const auto slot = SlotArgument(words[0]);
    if (!slot)
        return Error{slot.error()};
    if (!IsMenuItem(words[1]))
        return Error{"no action '" + words[1] + "' (the action menu's item names, e.g. " +
                     "click, dpi_up, shortcut, select_macro, button_off)"};
    const ButtonCommand command = StartButtonCommand(profile, *slot, words[1]);
    if (Status fits = CheckArguments(args, command.dialog, words.size() - 2); !fits)
        return Error{fits.error()};
    if (command.refusal != ButtonRefusal::kNone)
        return Error{RefusalMessage(command.refusal)};
    switch (command.dialog) {
    case ButtonDialog::kShortcut:
        return AssignShortcut(profile, *slot, words[2]);
    case ButtonDialog::kFireClick:
        return AssignFireClick(profile, *slot, words[2], words[3]);
    case ButtonDialog::kSelectMacro:
        return AssignMacro(profile, *slot, args, words, scope.session);
    case ButtonDialog::kSelectGun:
        return AssignGun(profile, *slot, args, words, scope.session);
    case ButtonDialog::kNone:
        break;
    }
    // Items with no dialog go through AssignPlainAction, which returns every slot it changed. A
    // second entry is the other slot that changed with this one, and it is named in the same line.
    const std::vector<int> changed = AssignPlainAction(profile, *slot, command.action_id);
    std::string line = SlotLine(profile, *slot);
    if (changed.size() > 1)
        line += ", and " + SlotName(changed[1]) + " (slot " + std::to_string(changed[1] + 1) + ")";
    return line;
}

int RunSetButton(const Args& args) {
    // The edit itself is SetButton; its text or error is handed back to EditProfile, whose return
    // value becomes the exit code.
    return EditProfile(args, [&args](ProfileRecord& profile, EditScope& scope) {
        return SetButton(profile, scope, args);
    });
}

int RunSetMode(const Args& args) {
    // Exactly one word is accepted, and it must be "office" or "game"; any other form gets the
    // usage line.
    return EditProfile(args, [&args](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        const std::vector<std::string> words = args.positional();
        if (words.size() != 1 || (words[0] != "office" && words[0] != "game"))
            return Error{"usage: mousectl set mode office|game"};
        SetButtonMode(profile, words[0] == "office" ? ButtonLayer::kOffice : ButtonLayer::kGame);
        return "button mode: " + words[0];
    });
}

// Lists the buttons of the current profile, or of --profile, read through StoreUse::kLook.
int RunButtons(const Args& args) {
    return WithStores(
        [&args](StoreSession& session) {
            const auto& profiles = session.loaded.profiles;
            std::size_t index =
                static_cast<std::size_t>(session.loaded.index.current_profile_index);
            // Profiles are counted from 0 here, while slots are counted from 1. A negative number,
            // or one at or past the number of profiles, is refused with that count.
            if (const auto text = args.option("--profile")) {
                const auto number = Integer(*text);
                if (!number || *number < 0 || static_cast<std::size_t>(*number) >= profiles.size())
                    return Fail("no profile " + *text + " (there are " +
                                std::to_string(profiles.size()) + ", counted from 0)");
                index = static_cast<std::size_t>(*number);
            }
            const ProfileRecord& profile = profiles[index];
            std::vector<RecordView> buttons;
            // All kButtonCount slots are listed, covering both the office and the game layers,
            // each with its 0-based index.
            for (int slot = 0; slot < kButtonCount; ++slot)
                buttons.push_back(ButtonView(profile.buttons[slot], slot));
            RecordView view;
            // button_mode is printed as its raw number labelled with the layer that ShownLayer
            // reports.
            view.Number("profile", static_cast<std::int64_t>(index), "profile")
                .Number("button_mode", profile.button_mode, "button mode",
                        ShownLayer(profile) == ButtonLayer::kOffice ? "office" : "game")
                .Records("buttons", std::move(buttons), "buttons");
            if (args.flag("--json"))
                std::cout << view.Json() << "\n";
            else
                view.Print(std::cout);
            return 0;
        },
        StoreUse::kLook);
}

} // namespace

MOUSECTL_COMMAND("set mode", "set mode office|game [--profile INDEX]",
                 "show the office or the game layer of the buttons", RunSetMode);
MOUSECTL_COMMAND("set button",
                 "set button SLOT ITEM [ARGS] [--mode M] [--left-color RRGGBB] [--color RRGGBB] "
                 "[--profile INDEX]",
                 "give slot 1-32 an action: ITEM, shortcut KEYS, fire_click TIMES DELAY, "
                 "select_macro|select_gun FOLDER NAME",
                 RunSetButton);
MOUSECTL_COMMAND("buttons", "buttons [--json] [--profile INDEX]",
                 "list the 32 button slots of the current profile with their actions", RunButtons);

} // namespace mousectl
