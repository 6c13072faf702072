// The main window's settings command: the dialog over the settings file's values, which the
// check context stores and the next load and save use.

#include "ui/CArrangeDlg.h"

#include "ui/services/IDialogRunner.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CSettingsDlg.h"

void CArrangeDlg::OnSettings() {
    CSettingsDlg dlgSettings(ReadSettingsValues(m_context.SettingsPath(), m_context.StartDir()),
                             m_services.m_messageBoxes, m_services.m_fileChooser, this);
    if (m_services.m_dialogs.Run(dlgSettings) != QDialog::Accepted)
        return;
    if (const std::optional<CMessage> failure = m_context.ApplySettings(dlgSettings.Values()))
        m_services.m_messageBoxes.Show(this, *failure);
}
