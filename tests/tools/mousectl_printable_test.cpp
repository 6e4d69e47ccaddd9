// Names from files as mousectl prints them: a crafted store or exchange file
// may hold names with terminal escapes, bells, carriage returns and line
// breaks. Plain text shows each control character as U+FFFD, on stdout and on
// stderr alike, so nothing reaches the terminal as a control; JSON keeps the
// names exactly (escaped).

#include "model/record_file.h"
#include "tools/mousectl_fixture.h"

#include <cstdio>
#include <type_traits>

namespace mousecfg::testing {
namespace {

class MousectlPrintable : public MousectlTest {
  protected:
    // `text` as one shell word, whatever bytes it holds (none may be NUL, and
    // it must not end in a line break).
    static std::string ShellWord(const std::string& text) {
        std::string word = "\"$(printf '";
        for (const unsigned char byte : text) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            word += octal;
        }
        return word + "')\"";
    }

    // Every `token` in `text` replaced by `value`.
    static std::string Filled(std::string text, const std::string& token,
                              const std::string& value) {
        for (auto at = text.find(token); at != std::string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
        return text;
    }

    // Whether a terminal given `text` sees no control character but the
    // line breaks mousectl writes itself.
    static bool ControlFree(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
                            static_cast<unsigned char>(text[i + 1]) >= 0x80;
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1) {
                return false;
            }
        }
        return true;
    }

    template <class Record>
    static Record Named(std::u16string_view folder, std::u16string_view name, int is_folder) {
        Record record = RecordKind<Record>::kKind.new_item();
        WriteName(record.folder_name, folder);
        WriteName(record.*RecordKind<Record>::kKind.item_name, is_folder ? u"" : name);
        record.is_folder = is_folder;
        if constexpr (std::is_same_v<Record, MacroRecord>) {
            record.action_count = is_folder ? 0 : 1; // a macro a button takes
            record.actions[0] = {0, 4, 1, 0, 30, 0, 0, 0};
        }
        return record;
    }

    // A folder and an item of that name, for every name, in both libraries.
    template <class Record> void WriteLibrary(const std::vector<std::u16string>& names) {
        std::vector<Record> records;
        for (const std::u16string& name : names) {
            records.push_back(Named<Record>(name, name, 1));
            records.push_back(Named<Record>(name, name, 0));
        }
        const char* store = std::is_same_v<Record, MacroRecord> ? "macro.bin" : "gun.bin";
        WriteFileBytes(home_.path() / "Data" / store, BytesFromRecords(std::span(records)));
    }

    void NameProfile(std::u16string_view name) {
        const fs::path file = home_.path() / "Data" / "profile.bin";
        auto profiles = RecordsFromBytes<ProfileRecord>(FileBytes(file));
        ASSERT_EQ(profiles.size(), 1u);
        WriteName(profiles[0].profile_name, name);
        WriteFileBytes(file, BytesFromRecords(std::span<const ProfileRecord>(profiles)));
    }
};

TEST_F(MousectlPrintable, NamesFromFilesReachTheTerminalWithoutControlCharacters) {
    struct Name {
        std::u16string stored;
        std::string printed; // in plain text
        std::string json;    // inside a JSON string
    };
    const Name names[] = {
        {u"\x1B[31mred", "\uFFFD[31mred", "\\u001b[31mred"},
        {u"ring\a", "ring\uFFFD", "ring\\u0007"},
        {u"over\rwrite", "over\uFFFDwrite", "over\\u000dwrite"},
        {u"two\nlines", "two\uFFFDlines", "two\\u000alines"},
        {u"c1\x9B"
         u"31m",
         "c1\uFFFD31m", "c1\u009B31m"}, // JSON has no escape for C1
        {u"Plain", "Plain", "Plain"},
    };
    // {N}: the name as typed, {P}: as printed, {J}: in JSON, {D}: a folder
    // of the name's own, {F}: the file exported there.
    struct Command {
        const char* arguments;
        bool on_stderr;
        bool json;
        int exit_code;
        const char* shows;
    };
    const Command commands[] = {
        {"macros", false, false, 0, "folder {P} (1 macro)\n"},
        {"macros", false, false, 0, ":   macro {P}/{P}: 1 actions"},
        {"macros --json", false, true, 0, "\"name\":\"{J}\",\"count\":1}"},
        {"guns", false, false, 0, ":   gun {P}/{P}: "},
        {"guns --json", false, true, 0, "\"gun_name\":\"{J}\""},
        {"inspect Data/macro.bin", false, false, 0, ": macro {P}/{P}: 1 actions"},
        {"inspect Data/macro.bin --json", false, true, 0, "\"macro_name\":\"{J}\""},
        {"macro loop {N} {N} 2", false, false, 0, "macro {P}/{P}: loop count 2\n"},
        {"set bullets {N} {N} 3", false, false, 0, "gun {P}/{P}: 3 bullets\n"},
        {"set button 10 select_macro {N} {N}", false, false, 0, "select_macro: macro {P}-{P}\n"},
        {"show", false, false, 0, "name: {P}\n"},
        {"show", false, false, 0, "office 10: action select_macro: macro {P}-{P}\n"},
        {"show --json", false, true, 0, "\"profile_name\":\"{J}\""},
        {"buttons", false, false, 0, "office 10: action select_macro: macro {P}-{P}\n"},
        {"buttons --json", false, true, 0, "\"assigned_name\":\"{J}\""},
        {"inspect Data/profile.bin", false, false, 0, "name: {P}\n"},
        {"export macro {N} {N} {D}", false, false, 0, "exported to "},
        {"import {F} --folder {N}", false, false, 0, "imported macro {P}/"},
        {"rename macro {N} {N} renamed", false, false, 0, "renamed macro {P}/{P} to renamed\n"},
        {"delete macro {N} renamed", false, false, 0, "deleted macro {P}/renamed (index "},
        {"delete macro {N} gone", true, false, 1, "named \"gone\" in a folder named \"{P}\"\n"},
        {"import {D}/bad.mbin", true, false, 1, "(macro \"{P}/{P}\"): locked is 5"},
        {"inspect {D}/bad.mbin", true, false, 1, "(macro \"{P}/{P}\"): locked is 5"},
    };

    std::vector<std::u16string> stored;
    for (const Name& name : names) {
        stored.push_back(name.stored);
    }
    fs::create_directories(home_.path() / "Data");
    WriteLibrary<MacroRecord>(stored);
    WriteLibrary<GunRecord>(stored);
    Expect0("set mode office"); // makes profile.bin
    for (std::size_t n = 0; n < std::size(names); ++n) {
        const Name& name = names[n];
        const std::string raw = Utf16ToUtf8(name.stored);
        NameProfile(name.stored);
        const fs::path folder = home_.path() / ("files" + std::to_string(n));
        fs::create_directories(folder);
        MacroRecord bad = Named<MacroRecord>(name.stored, name.stored, 0);
        bad.locked = 5;
        WriteFileBytes(folder / "bad.mbin", BytesFromRecords(std::span(&bad, 1)));
        for (const Command& command : commands) {
            std::string arguments = Filled(command.arguments, "{N}", ShellWord(raw));
            arguments = Filled(arguments, "{D}", folder.string());
            if (arguments.find("{F}") != std::string::npos) {
                fs::path exported;
                for (const auto& entry : fs::directory_iterator(folder)) {
                    if (entry.path().extension() == ".mbin" && entry.path().stem() != "bad") {
                        exported = entry.path();
                    }
                }
                arguments = Filled(arguments, "{F}", ShellWord(exported.string()));
            }
            if (arguments.starts_with("inspect Data/")) {
                arguments.insert(8, home_.path().string() + "/");
            }
            const std::string shows =
                Filled(Filled(command.shows, "{P}", name.printed), "{J}", name.json);
            const CommandRun run = Invoke(arguments);
            const std::string& stream = command.on_stderr ? run.err : run.out;
            const std::string context =
                command.arguments + (" for " + name.printed) + "\n" + run.out + run.err;
            EXPECT_EQ(run.exit_code, command.exit_code) << context;
            EXPECT_TRUE(Has(stream, shows)) << shows << "\n" << context;
            if (!command.json) {
                EXPECT_TRUE(ControlFree(run.out) && ControlFree(run.err)) << context;
                EXPECT_TRUE(raw == name.printed || !Has(run.out + run.err, raw)) << context;
            }
        }
    }
}

} // namespace
} // namespace mousecfg::testing
