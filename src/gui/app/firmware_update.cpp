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
    updater.setStandardInputFile(QProcess::nullDevice());
    return updater.startDetached();
}

bool OfferFirmwareUpdate(const FirmwareCheck& check, UserDialogs& dialogs) {
    if (check.match != FirmwareMatch::kMismatch)
        return false;
    if (dialogs.Ask(nullptr, QLatin1String(kWarningTitleKey), QLatin1String(kUpdateQuestionKey)) !=
        1)
        return false;
    const QString updater = UpdaterPath();
    if (StartUpdater(updater))
        return true;
    DebugTrace("cannot start %s\r\n", qPrintable(updater));
    dialogs.Tell(nullptr, QLatin1String(kWarningTitleKey), QLatin1String(kUpdaterFailedKey));
    return false;
}

} // namespace mousecfg
