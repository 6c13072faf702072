#include "app/CArrangeApp.h"
#include "app/CQSettingsProfileStore.h"
#include "app/CQtClipboard.h"
#include "app/CQtClock.h"
#include "app/CQtDialogRunner.h"
#include "app/CQtFileChooser.h"
#include "app/CQtMessageBoxService.h"
#include "app/CQtNotificationLauncher.h"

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
