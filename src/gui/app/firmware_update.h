#pragma once
// The firmware check's window side: on a version mismatch the user is asked
// whether to update; on OK the updater the installer put in P/Update is
// started on its own and the program ends. An updater that cannot be
// started is reported and the program keeps running.

#include "config/device_description.h"
#include "device/firmware_query.h"

#include <QString>

namespace mousecfg {

class UserDialogs;

inline constexpr char kUpdateQuestionKey[] = "update_fw_text"; // %1 the mouse's, %2 the expected
inline constexpr char kUpdaterFailedKey[] = "updater_failed_text";

// P/Update/flashOnLine.
QString UpdaterPath();

// Starts `program` detached (no arguments, P as working folder); false when
// it could not be started.
bool StartUpdater(const QString& program);

// A version as the question shows it: the high byte, a dot, the low byte as
// two digits ("1.02"); "?" when Data.ini names none.
QString FirmwareVersionText(int high, int low);

// True when the updater was started and the program should end. The
// question names the mouse's version and the one `description` expects.
bool OfferFirmwareUpdate(const FirmwareCheck& check, const DeviceDescription& description,
                         UserDialogs& dialogs);

} // namespace mousecfg
