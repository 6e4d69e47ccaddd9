/*
 * Builds and places the XDG autostart entry. AutostartEntryPath picks the file. AutostartEntryText
 * fills in its text, escaping the program path in two layers: first as an Exec argument, then as
 * an entry value. WriteAutostartEntry and RemoveAutostartEntry both go through AutostartEntryPath,
 * so for one environment they act on the same file.
 */
#include "desktop/autostart.h"

#include "common/atomic_file.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace mousecfg {
namespace {

// An Exec argument: in double quotes, with ", `, $ and \ escaped by a
// backslash, and % doubled (field codes).
std::string ExecArgument(const std::string& text) {
    // Each escape is added before its character. Example: /opt/a$b 50% becomes "/opt/a\$b 50%%",
    // quotes included.
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// The desktop entry format escapes backslashes once more in every value.
std::string EntryValue(const std::string& text) {
    // Only backslashes change here, so the quotes and doubled % from ExecArgument pass through.
    // For example, "/opt/a\$b" becomes "/opt/a\\$b".
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::filesystem::path AutostartEntryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // XDG_CONFIG_HOME counts only when it is set and absolute. Otherwise the base is HOME/.config,
    // or the relative ".config" when HOME is unset.
    const std::filesystem::path base = config != nullptr && *config == '/'
                                           ? std::filesystem::path(config)
                                           : std::filesystem::path(home ? home : "") / ".config";
    return base / "autostart" / "mousecfg.desktop";
}

std::string AutostartEntryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Gaming Mouse Settings\n"
           "Name[de]=Einstellungen der Gaming-Maus\n"
           "Comment=Starts the mouse settings in the system tray\n"
           "Comment[de]=Startet die Mauseinstellungen im Infobereich\n"
           "Exec=" +
           EntryValue(ExecArgument(program.string())) +
           " --tray\n"
           "Icon=mousecfg\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

Status WriteAutostartEntry(const std::filesystem::path& program) {
    const std::filesystem::path path = AutostartEntryPath();
    std::error_code error;
    // The folder is made first, and a failure there names the folder rather than the entry.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return Error{path.parent_path().string() + ": " + error.message()};
    const std::string text = AutostartEntryText(program);
    return SaveFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status RemoveAutostartEntry() {
    const std::filesystem::path path = AutostartEntryPath();
    std::error_code error;
    // The error_code form of remove reports no error for an absent file, so removing a missing
    // entry returns success.
    std::filesystem::remove(path, error);
    if (error)
        return Error{path.string() + ": " + error.message()};
    return {};
}

} // namespace mousecfg
