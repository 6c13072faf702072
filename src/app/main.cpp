#include "app/CArrangeApp.h"
#include "ui/services/CQSettingsProfileStore.h"
#include "ui/services/CQtClipboard.h"
#include "ui/services/CQtClock.h"
#include "ui/services/CQtDialogRunner.h"
#include "ui/services/CQtFileChooser.h"
#include "ui/services/CQtMessageBoxService.h"
#include "ui/services/CQtNotificationLauncher.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CQtMessageBoxService messageBoxes;
    CQtFileChooser fileChooser;
    CQtClipboard clipboard;
    CQtClock clock;
    CQtNotificationLauncher launcher;
    CQSettingsProfileStore profile(QString::fromLatin1(CArrangeApp::kProfileOrganisation),
                                   QCoreApplication::applicationName());
    CQtDialogRunner dialogs;
    CArrangeApp theApp({messageBoxes, fileChooser, clipboard, clock, launcher, profile, dialogs});
    return theApp.InitInstance();
}
