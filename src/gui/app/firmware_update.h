#pragma once
// The firmware check's window side: on a version mismatch the user is asked
// whether to update; on OK the updater the installer put in P/Update is
// started on its own and the program ends. An updater that cannot be
// started is reported and the program keeps running.

#include "device/firmware_query.h"

#include <QString>

namespace mousecfg {

class UserDialogs;

inline constexpr char kUpdateQuestionKey[] = "update_fw_text";
inline constexpr char kUpdaterFailedKey[] = "updater_failed_text";

// P/Update/flashOnLine.
QString UpdaterPath();

// Starts `program` detached (no arguments, P as working folder); false when
// it could not be started.
bool StartUpdater(const QString& program);

// True when the updater was started and the program should end.
bool OfferFirmwareUpdate(const FirmwareCheck& check, UserDialogs& dialogs);

} // namespace mousecfg
