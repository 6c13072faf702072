// The main window's settings command: the dialog over the settings file's values, which the
// session stores and the next load and save use.

#include "ui/CArrangeDlg.h"

#include "ui/services/IDialogRunner.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CSettingsDlg.h"

void CArrangeDlg::OnSettings() {
    CSettingsDlg dlgSettings(m_session.SettingsValues(), m_services.m_messageBoxes, m_services.m_fileChooser, this);
    if (m_services.m_dialogs.Run(dlgSettings) == QDialog::Accepted)
        m_session.ApplySettings(dlgSettings.Values(), MessageSink());
}
