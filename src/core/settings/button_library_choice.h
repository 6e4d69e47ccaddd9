#pragma once
// The folder-and-item choice of the macro and gun selection dialogs: the
// folder list (the library's folder records, in order), the items of the
// chosen folder, and the chosen item's library index. The dialog opens with
// the button's current item chosen: once shown, it asks for the folder row
// and item row to preselect; a folder chosen after that clears the choice.

#include "common/name_text.h"
#include "library/folder_library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mousecfg {

class LibraryChoice {
  public:
    struct Row {
        std::int32_t index; // library index of the item
        std::u16string name;
        bool locked;

        bool operator==(const Row&) const = default;
    };

    // A snapshot of `library`'s folders and items; `selected` is the item
    // chosen at the start (-1 none).
    template <class Record>
    LibraryChoice(const FolderLibrary<Record>& library, std::int32_t selected);

    const std::vector<std::u16string>& Folders() const { return folders_; }
    const std::vector<Row>& Rows() const { return rows_; }
    int FolderRow() const { return folder_row_; }
    std::int32_t Selected() const { return selected_; }

    // The folder row of the item chosen at the start: the first folder whose
    // name equals the item's folder name, ignoring case.
    std::optional<int> StartFolderRow() const { return start_folder_row_; }
    // The row of the chosen item in the current folder's rows.
    std::optional<int> SelectedRow() const;

    void ChooseFolder(int row);
    void ChooseRow(int row);
    // From now on a chosen folder clears the choice.
    void FinishPreselection() { preselected_ = true; }

  private:
    std::vector<std::u16string> folders_;
    std::vector<std::vector<Row>> folder_rows_; // the rows of each folder
    std::vector<Row> rows_;
    std::optional<int> start_folder_row_;
    int folder_row_ = -1;
    std::int32_t selected_ = -1;
    bool preselected_ = false;
};

template <class Record>
LibraryChoice::LibraryChoice(const FolderLibrary<Record>& library, std::int32_t selected)
    : folders_(library.FolderNames()), selected_(selected) {
    const auto records = library.records();
    for (const std::u16string& folder : folders_) {
        std::vector<Row>& rows = folder_rows_.emplace_back();
        for (const std::size_t index : library.ItemIndices(folder)) {
            const Record& record = records[index];
            rows.push_back({static_cast<std::int32_t>(index),
                            ReadName(record.*RecordKind<Record>::kKind.item_name),
                            record.locked != 0});
        }
    }
    if (selected < 0 || static_cast<std::size_t>(selected) >= records.size())
        return;
    const std::u16string folder = ReadName(records[static_cast<std::size_t>(selected)].folder_name);
    for (std::size_t row = 0; row < folders_.size() && !start_folder_row_; ++row)
        if (EqualIgnoringCase(folders_[row], folder))
            start_folder_row_ = static_cast<int>(row);
}

} // namespace mousecfg
