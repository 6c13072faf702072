#pragma once

#include <QDialog>

#include <array>
#include <string>

class IFileChooser;
class IMessageBoxService;
class QCheckBox;
class QLineEdit;
struct CSettingsKey;

// "Настройки": the eight values of the settings file, read when the dialog is made, and the check
// box "Показывать ошибки списком" (CheckMessages). "Сохранить" checks the length limits of the
// extensions and the folder, writes all eight keys, then CheckMessages, and closes;
// a field that fails keeps the dialog open with nothing written. "Отменить" writes nothing. Each
// "Найти" picks a directory file and changes only its own field.
class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the settings file at strIniPath; strDefaultDir, the start-up directory with its
    // trailing separator, stands for a missing PathOut.
    CSettingsDlg(std::string strIniPath, std::string strDefaultDir, IMessageBoxService& messageBoxes,
                 IFileChooser& fileChooser, QWidget* pParent = nullptr);

    // The values that "Сохранить" wrote for the three keys the main window takes over at once.
    const std::string& PathOut() const { return m_strPathOut; }
    const std::string& ExtToKonva() const { return m_strExtToKonva; }
    const std::string& ExtFromRs() const { return m_strExtFromRs; }
    // Whether "Показывать ошибки списком" was checked: CheckMessages is "list", not "box".
    bool CheckMessagesAsList() const;

signals:
    // A "Найти" confirmed strPath for the directory file of the settings key strKey ("CodVal",
    // "BS20", "ZAKS" or "BIK"), before anything is saved.
    void DirectoryChosen(const QString& strKey, const QString& strPath);

private:
    // One edit with its key and its length limit (0: none).
    struct CField {
        QLineEdit* m_pEdit;
        const CSettingsKey* m_pKey;
        int m_nLimit;
    };

    void CreateControls();
    void OnInitDialog();
    void OnOK();
    void OnBrowseCodVal();
    void OnBrowseBS20();
    void OnBrowseZAKS();
    void OnBrowseBIK();
    void Browse(const CSettingsKey& key);
    // The fields' lengths in the order of the exchange; false, after the message, at the first
    // field that is too long.
    bool UpdateData();
    const CField& FieldOf(const CSettingsKey& key) const;
    std::string TextOf(const CSettingsKey& key) const;

    IMessageBoxService& m_messageBoxes;
    IFileChooser& m_fileChooser;
    std::string m_strIniPath;
    std::string m_strDefaultDir;
    std::string m_strExtToKonva;
    std::string m_strExtFromRs;
    std::string m_strPathOut;
    std::array<CField, 8> m_fields{};  // in the order of the exchange
    QCheckBox* m_checkMessagesList = nullptr;
};
