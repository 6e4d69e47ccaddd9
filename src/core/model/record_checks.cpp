/*
 * Checks macro and gun records taken from files and names them in messages. RecordProblem runs the
 * flag and count checks in a fixed order and reports the first failure. RecordLabel formats the
 * record's folder and item name through the shared Label template.
 */
#include "model/record_checks.h"

#include "common/name_text.h"

#include <cstdint>

namespace mousecfg {
namespace {

std::string FlagProblem(const char* field, std::int32_t value) {
    if (value == 0 || value == 1) {
        return {};
    }
    // For example, locked = 2 gives "locked is 2, but it is 0 or 1".
    return std::string(field) + " is " + std::to_string(value) + ", but it is 0 or 1";
}

std::string CountProblem(const char* field, int count, int room, const char* what) {
    if (count <= room) {
        return {};
    }
    return std::string(field) + " is " + std::to_string(count) + ", but " + what +
           " holds at most " + std::to_string(room);
}

// The first problem of the list, or none.
std::string First(std::initializer_list<std::string> problems) {
    // Every check is built before First runs, so the order of the list alone decides which problem
    // is reported: is_folder, then locked, then the count.
    for (const std::string& problem : problems) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

template <class Record>
std::string Label(const Record& record, const char* word, const char16_t (&item_name)[kNameUnits]) {
    const std::string folder = Utf16ToUtf8(ReadName(record.folder_name));
    // A folder record is named by its folder alone; its item name is not read.
    if (record.is_folder == 1) {
        return "folder \"" + folder + "\"";
    }
    return std::string(word) + " \"" + folder + "/" + Utf16ToUtf8(ReadName(item_name)) + "\"";
}

} // namespace

std::string RecordLabel(const MacroRecord& macro) {
    return Label(macro, "macro", macro.macro_name);
}

std::string RecordLabel(const GunRecord& gun) {
    return Label(gun, "gun", gun.gun_name);
}

std::string RecordProblem(const MacroRecord& macro) {
    return First({FlagProblem("is_folder", macro.is_folder), FlagProblem("locked", macro.locked),
                  CountProblem("action_count", macro.action_count, kMacroActionCount,
                               "a macro's action list")});
}

std::string RecordProblem(const GunRecord& gun) {
    return First(
        {FlagProblem("is_folder", gun.is_folder), FlagProblem("locked", gun.locked),
         CountProblem("bullet_count", gun.bullet_count, kGunBulletCount, "a gun's bullet list")});
}

} // namespace mousecfg
