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

template <class Record> class LibraryChoice {
  public:
    struct Row {
        std::int32_t index; // library index of the item
        std::u16string name;
        bool locked;
    };

    LibraryChoice(const FolderLibrary<Record>& library, std::int32_t selected)
        : library_(library), folders_(library.FolderNames()), selected_(selected) {}

    const std::vector<std::u16string>& Folders() const { return folders_; }
    const std::vector<Row>& Rows() const { return rows_; }
    int FolderRow() const { return folder_row_; }
    std::int32_t Selected() const { return selected_; }

    // The folder row of the item chosen at the start: the first folder whose
    // name equals the item's folder name, ignoring case.
    std::optional<int> StartFolderRow() const {
        const auto records = library_.records();
        if (selected_ < 0 || static_cast<std::size_t>(selected_) >= records.size())
            return std::nullopt;
        const std::u16string folder =
            ReadName(records[static_cast<std::size_t>(selected_)].folder_name);
        for (std::size_t row = 0; row < folders_.size(); ++row)
            if (EqualIgnoringCase(folders_[row], folder))
                return static_cast<int>(row);
        return std::nullopt;
    }

    // The row of the chosen item in the current folder's rows.
    std::optional<int> SelectedRow() const {
        for (std::size_t row = 0; row < rows_.size(); ++row)
            if (rows_[row].index == selected_)
                return static_cast<int>(row);
        return std::nullopt;
    }

    void ChooseFolder(int row) {
        rows_.clear();
        folder_row_ = row >= 0 && static_cast<std::size_t>(row) < folders_.size() ? row : -1;
        if (folder_row_ >= 0) {
            const auto records = library_.records();
            for (const std::size_t index : library_.ItemIndices(folders_[folder_row_])) {
                const Record& record = records[index];
                rows_.push_back({static_cast<std::int32_t>(index),
                                 ReadName(record.*RecordKind<Record>::kItemName),
                                 record.locked != 0});
            }
        }
        if (preselected_)
            selected_ = -1;
    }

    void ChooseRow(int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < rows_.size())
            selected_ = rows_[static_cast<std::size_t>(row)].index;
    }

    // From now on a chosen folder clears the choice.
    void FinishPreselection() { preselected_ = true; }

  private:
    const FolderLibrary<Record>& library_;
    std::vector<std::u16string> folders_;
    std::vector<Row> rows_;
    int folder_row_ = -1;
    std::int32_t selected_ = -1;
    bool preselected_ = false;
};

} // namespace mousecfg
