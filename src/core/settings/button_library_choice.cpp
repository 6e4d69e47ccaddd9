/*
 * Tracks which folder is shown and which library index is chosen as the dialog moves between
 * folders and rows.
 */
#include "settings/button_library_choice.h"

namespace mousecfg {

// Nullopt when nothing is chosen or the chosen item lies in another folder.
std::optional<int> LibraryChoice::SelectedRow() const {
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].index == selected_)
            return static_cast<int>(row);
    return std::nullopt;
}

void LibraryChoice::ChooseFolder(int row) {
    // An invalid row shows no folder and no rows.
    const bool exists = row >= 0 && static_cast<std::size_t>(row) < folders_.size();
    folder_row_ = exists ? row : -1;
    rows_ = exists ? folder_rows_[static_cast<std::size_t>(row)] : std::vector<Row>{};
    if (preselected_)
        selected_ = -1;
}

void LibraryChoice::ChooseRow(int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < rows_.size())
        selected_ = rows_[static_cast<std::size_t>(row)].index;
}

} // namespace mousecfg
