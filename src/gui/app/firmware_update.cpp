/*
 * Asks about an update only on a firmware mismatch and, once confirmed, starts the updater from
 * the program folder as a detached process. The result is true only when the updater started, so
 * the caller ends the program; a refusal or a failed start leaves it running.
 */
#include "app/firmware_update.h"

#include "common/program_folder.h"
#include "common/trace.h"
#include "pagekit/user_dialogs.h"
#include "uikit/msg_wnd.h"

#include <QProcess>

namespace mousecfg {

QString UpdaterPath() {
    return QString::fromStdString(ProgramPath("Update/flashOnLine").string());
}

bool StartUpdater(const QString& program) {
    QProcess updater;
    updater.setProgram(program);
    updater.setWorkingDirectory(QString::fromStdString(ProgramFolder().string()));
    // The updater gets no terminal input, since its stdin is the null device.
    updater.setStandardInputFile(QProcess::nullDevice());
    return updater.startDetached();
}

QString FirmwareVersionText(int high, int low) {
    // Each part must fit in a byte; any part outside 0 to 255 turns the whole version into "?".
    if (high < 0 || high > 0xFF || low < 0 || low > 0xFF)
        return QStringLiteral("?");
    // The high part is in hex without padding and the low part is two hex digits, then
    // upper-cased: 0x1A and 0xB give "1A.0B".
    return QStringLiteral("%1.%2").arg(high, 0, 16).arg(low, 2, 16, QLatin1Char('0')).toUpper();
}

bool OfferFirmwareUpdate(const FirmwareCheck& check, const DeviceDescription& description,
                         UserDialogs& dialogs) {
    if (check.match != FirmwareMatch::kMismatch)
        return false;
    MessageText question{QLatin1String(kWarningTitleKey), QLatin1String(kUpdateQuestionKey)};
    question.args = {
        FirmwareVersionText(check.device_high, check.device_low),
        FirmwareVersionText(description.expected_firmware_high, description.expected_firmware_low)};
    question.confirm_key = QStringLiteral("update_text");
    // Only an answer of 1 counts as going ahead.
    if (dialogs.Ask(nullptr, question, false) != 1)
        return false;
    const QString updater = UpdaterPath();
    if (StartUpdater(updater))
        return true;
    DebugTrace("cannot start %s\r\n", qPrintable(updater));
    dialogs.Tell(nullptr, QLatin1String(kWarningTitleKey), QLatin1String(kUpdaterFailedKey));
    return false;
}

} // namespace mousecfg
