#pragma once

#include "records/CMessage.h"
#include "settings/CSettingsValues.h"

#include <QDialog>

#include <array>
#include <optional>

class IFileChooser;
class IMessageBoxService;
class QCheckBox;
class QLineEdit;
struct CSettingsKey;

// "Настройки": the eight values of the settings file and the check box "Показывать ошибки списком"
// (CheckMessages). "Сохранить" checks the length limits of the extensions and the folder, and that
// no field holds a line break or a NUL, which the settings file cannot hold, and closes the dialog
// accepted; a field that fails keeps it open. The dialog stores nothing: its
// opener stores Values() once it is accepted. Each "Найти" picks a directory file and changes
// only its own field.
class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // Shows values, each whole.
    CSettingsDlg(const CSettingsValues& values, IMessageBoxService& messageBoxes, IFileChooser& fileChooser,
                 QWidget* pParent = nullptr);

    // The values as the fields and the check box hold them.
    CSettingsValues Values() const;

private:
    // One edit with its key, its length limit (0: none) and its label, which names it.
    struct CField {
        QLineEdit* m_pEdit;
        const CSettingsKey* m_pKey;
        int m_nLimit;
        const char* m_szName;
    };

    void CreateControls();
    void OnInitDialog(const CSettingsValues& values);
    void OnOK();
    void OnBrowseCodVal();
    void OnBrowseBS20();
    void OnBrowseZAKS();
    void OnBrowseBIK();
    void Browse(const CSettingsKey& key);
    // The fields in the order of the exchange; false, after the message, at the first field that
    // is too long or holds what the settings file cannot, which then has the focus.
    bool UpdateData();
    static std::optional<CMessage> FieldFault(const CField& field);
    const CField& FieldOf(const CSettingsKey& key) const;

    IMessageBoxService& m_messageBoxes;
    IFileChooser& m_fileChooser;
    std::array<CField, 8> m_fields{};  // in the order of the exchange
    QCheckBox* m_checkMessagesList = nullptr;
};
