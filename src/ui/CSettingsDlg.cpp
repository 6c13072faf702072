#include "ui/CSettingsDlg.h"

#include "ui/services/ChooseAndEnterFolder.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CDialogUnits.h"
#include "settings/CPrivateProfile.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kExtensionLimit = 3;
constexpr int kFolderLimit = 300;

// The labels of the fields, which also name them in the dialog's messages.
constexpr char kLabelPathOut[] = "Путь к файлам формируемым RS-Bank";
constexpr char kLabelExtFromRs[] = "Расширение файлов формируемых RS-Bank";
constexpr char kLabelExtToKonva[] = "Расширение для выходных файлов";
constexpr char kLabelCodVal[] = "Файл с кодами валют (CODVAL.NSI)";
constexpr char kLabelBS20[] = "Файл с балансовыми счетами 2-ого порядка (BS20.NSI)";
constexpr char kLabelSendUser[] = "Имя компьютера, которому будет послано сообщение о сформированном рейсе.";
constexpr char kLabelZAKS[] = "Файл с закрытыми счетами (ZAKS20.NSI)";
constexpr char kLabelBIK[] = "Файл с БИКами (BIC20.NSI)";

const QStringList& DirectoryFilters() {
    static const QStringList filters{QString::fromUtf8("Файлы NSI (*.nsi)"),
                                     QString::fromUtf8("Все файлы (*.*)")};
    return filters;
}

QPushButton* AddButton(QWidget* pParent, const char* szName, const char* szText, const QRect& rect) {
    auto* pButton = new QPushButton(QString::fromUtf8(szText), pParent);
    pButton->setObjectName(QString::fromLatin1(szName));
    pButton->setGeometry(rect);
    return pButton;
}

QLineEdit* AddEdit(QWidget* pParent, const char* szName, const QRect& rect) {
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QString::fromLatin1(szName));
    pEdit->setGeometry(rect);
    return pEdit;
}

// A label that names the edit pField, for a screen reader as well.
void AddLabel(QWidget* pParent, const char* szText, const QRect& rect, QLineEdit* pField) {
    auto* pLabel = new QLabel(QString::fromUtf8(szText), pParent);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setWordWrap(true);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setGeometry(rect);
    pLabel->setBuddy(pField);
}

// The four "Найти" read alike on the screen; a screen reader names the file each one finds.
QPushButton* AddBrowseButton(QWidget* pParent, const char* szName, const char* szText, const QRect& rect,
                             const char* szSpoken) {
    QPushButton* pButton = AddButton(pParent, szName, szText, rect);
    pButton->setAccessibleName(QString::fromUtf8(szSpoken));
    return pButton;
}

// Shows a value whole, even one from the file that is longer than the limit (0: none), so that
// "Сохранить" can refuse it; typing and pasting stop at the limit, or at such a value's length.
// A field without a limit of its own shows a value longer than the edit's default maximum whole.
void ShowLimited(QLineEdit* pEdit, const QString& strText, int nLimit) {
    const int nLength = static_cast<int>(strText.size());
    if (nLimit != 0)
        pEdit->setMaxLength(std::max(nLimit, nLength));
    else if (nLength > pEdit->maxLength())
        pEdit->setMaxLength(nLength);
    pEdit->setText(strText);
}

// Brings the limit of an edit that showed a longer value down with its text, back to nLimit.
void LowerLimit(QLineEdit* pEdit, int nLimit) {
    const int nLength = std::max(nLimit, static_cast<int>(pEdit->text().size()));
    if (nLength >= pEdit->maxLength())
        return;
    const int nCursor = pEdit->cursorPosition();
    pEdit->setMaxLength(nLength);
    pEdit->setCursorPosition(nCursor);
}

}  // namespace

CSettingsDlg::CSettingsDlg(const CSettingsValues& values, IMessageBoxService& messageBoxes,
                           IFileChooser& fileChooser, QWidget* pParent)
    : QDialog(pParent), m_messageBoxes(messageBoxes), m_fileChooser(fileChooser) {
    setWindowTitle(QString::fromUtf8("Настройки"));
    CreateControls();
    OnInitDialog(values);
}

// Created in the tab order, the labels among them.
void CSettingsDlg::CreateControls() {
    const CDialogUnits units(font());
    setFixedSize(units.Size(296, 185));

    QPushButton* pBtnOK = AddButton(this, "m_btnOK", "Со&хранить", units.Rect(239, 7, 50, 14));
    pBtnOK->setDefault(true);
    QPushButton* pBtnCancel = AddButton(this, "m_btnCancel", "&Отменить", units.Rect(239, 24, 50, 14));
    QLineEdit* pPathOut = AddEdit(this, "m_editPathOut", units.Rect(7, 7, 122, 12));
    AddLabel(this, kLabelPathOut, units.Rect(131, 4, 104, 17), pPathOut);
    QLineEdit* pExtFromRs = AddEdit(this, "m_editExtFromRs", units.Rect(7, 22, 18, 12));
    AddLabel(this, kLabelExtFromRs, units.Rect(29, 25, 152, 8), pExtFromRs);
    QLineEdit* pExtToKonva = AddEdit(this, "m_editExtToKonva", units.Rect(7, 38, 18, 12));
    AddLabel(this, kLabelExtToKonva, units.Rect(29, 40, 151, 8), pExtToKonva);
    QLineEdit* pCodVal = AddEdit(this, "m_editPathCodVal", units.Rect(7, 95, 237, 12));
    QLineEdit* pBS20 = AddEdit(this, "m_editPathBS20", units.Rect(7, 118, 237, 12));
    AddLabel(this, kLabelCodVal, units.Rect(7, 86, 125, 8), pCodVal);
    AddLabel(this, kLabelBS20, units.Rect(7, 109, 192, 8), pBS20);
    QPushButton* pBrowseCodVal = AddBrowseButton(this, "m_btnBrowseCodVal", "&Найти", units.Rect(247, 96, 38, 12),
                                                 "Найти файл валют");
    QPushButton* pBrowseBS20 = AddBrowseButton(this, "m_btnBrowseBS20", "Н&айти", units.Rect(247, 118, 38, 12),
                                               "Найти файл балансовых счетов");
    QLineEdit* pSendUser = AddEdit(this, "m_editSendUser", units.Rect(7, 54, 29, 12));
    AddLabel(this, kLabelSendUser, units.Rect(41, 52, 215, 16), pSendUser);
    m_checkMessagesList = new QCheckBox(QString::fromUtf8("Показывать ошибки &списком"), this);
    m_checkMessagesList->setObjectName(QStringLiteral("m_checkMessagesList"));
    m_checkMessagesList->setGeometry(units.Rect(7, 71, 200, 10));
    QLineEdit* pZAKS = AddEdit(this, "m_editPathZAKS", units.Rect(7, 142, 237, 12));
    AddLabel(this, kLabelZAKS, units.Rect(7, 133, 144, 8), pZAKS);
    QPushButton* pBrowseZAKS = AddBrowseButton(this, "m_btnBrowseZAKS", "На&йти", units.Rect(247, 142, 38, 12),
                                               "Найти файл закрытых счетов");
    QLineEdit* pBIK = AddEdit(this, "m_editPathBIK", units.Rect(7, 166, 237, 12));
    AddLabel(this, kLabelBIK, units.Rect(7, 156, 96, 8), pBIK);
    QPushButton* pBrowseBIK = AddBrowseButton(this, "m_btnBrowseBIK", "Най&ти", units.Rect(247, 166, 38, 12),
                                              "Найти файл БИКов");

    m_fields = {{{pExtToKonva, &kKeyExtToKonva, kExtensionLimit, kLabelExtToKonva},
                 {pExtFromRs, &kKeyExtFromRs, kExtensionLimit, kLabelExtFromRs},
                 {pPathOut, &kKeyPathOut, kFolderLimit, kLabelPathOut},
                 {pBS20, &kKeyBS20, 0, kLabelBS20},
                 {pCodVal, &kKeyCodVal, 0, kLabelCodVal},
                 {pSendUser, &kKeySendUser, 0, kLabelSendUser},
                 {pBIK, &kKeyBIK, 0, kLabelBIK},
                 {pZAKS, &kKeyZAKS, 0, kLabelZAKS}}};
    for (const CField& field : m_fields) {
        if (field.m_nLimit != 0)
            connect(field.m_pEdit, &QLineEdit::textEdited, this,
                    [pEdit = field.m_pEdit, nLimit = field.m_nLimit] { LowerLimit(pEdit, nLimit); });
    }

    connect(pBtnOK, &QPushButton::clicked, this, &CSettingsDlg::OnOK);
    connect(pBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pBrowseCodVal, &QPushButton::clicked, this, &CSettingsDlg::OnBrowseCodVal);
    connect(pBrowseBS20, &QPushButton::clicked, this, &CSettingsDlg::OnBrowseBS20);
    connect(pBrowseZAKS, &QPushButton::clicked, this, &CSettingsDlg::OnBrowseZAKS);
    connect(pBrowseBIK, &QPushButton::clicked, this, &CSettingsDlg::OnBrowseBIK);
    // Tab goes down the dialog as it reads, row by row and left to right in a row.
    QWidget* const order[] = {pPathOut, pBtnOK,        pExtFromRs, pBtnCancel,   pExtToKonva,
                              pSendUser, m_checkMessagesList, pCodVal, pBrowseCodVal, pBS20,
                              pBrowseBS20, pZAKS,       pBrowseZAKS, pBIK,       pBrowseBIK};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    pBtnOK->setFocus();
}

void CSettingsDlg::OnInitDialog(const CSettingsValues& values) {
    for (const CField& field : m_fields)
        ShowLimited(field.m_pEdit, QString::fromStdString(values.Text(*field.m_pKey)), field.m_nLimit);
    m_checkMessagesList->setChecked(values.m_bCheckMessagesAsList);
}

void CSettingsDlg::OnOK() {
    if (UpdateData())
        accept();
}

void CSettingsDlg::OnBrowseCodVal() {
    Browse(kKeyCodVal);
}

void CSettingsDlg::OnBrowseBS20() {
    Browse(kKeyBS20);
}

void CSettingsDlg::OnBrowseZAKS() {
    Browse(kKeyZAKS);
}

void CSettingsDlg::OnBrowseBIK() {
    Browse(kKeyBIK);
}

// The file dialog opens in the current directory, as the Windows one does when given no folder.
// Only the field of the key changes: text typed into the others stays.
void CSettingsDlg::Browse(const CSettingsKey& key) {
    const std::optional<QString> strPath =
        ChooseAndEnterFolder(m_fileChooser, this, QDir::currentPath(), DirectoryFilters(), QString());
    if (!strPath)
        return;
    FieldOf(key).m_pEdit->setText(QDir::toNativeSeparators(*strPath));
}

bool CSettingsDlg::UpdateData() {
    for (const CField& field : m_fields) {
        if (const std::optional<CMessage> msg = FieldFault(field)) {
            m_messageBoxes.Show(this, *msg);
            field.m_pEdit->setFocus();
            field.m_pEdit->selectAll();
            return false;
        }
    }
    return true;
}

// A text longer than the field's limit, or one the settings file cannot hold: a line break would
// make lines of its own there, and a NUL would end the line for every reader of the file.
std::optional<CMessage> CSettingsDlg::FieldFault(const CField& field) {
    const QString strText = field.m_pEdit->text();
    if (field.m_nLimit != 0 && strText.size() > field.m_nLimit) {
        const QString strMessage = QStringLiteral("Please enter no more than %1 characters.").arg(field.m_nLimit);
        return CMessage{strMessage.toStdString(), "", EMessageIcon::Warning, EMessageButtons::Ok};
    }
    if (!CPrivateProfile::CanHold(strText.toStdString())) {
        return CMessage{std::string("Поле «") + field.m_szName +
                            "» содержит перевод строки или нулевой символ: файл настроек не может хранить такое "
                            "значение. Исправьте его.",
                        "Ошибка", EMessageIcon::Warning, EMessageButtons::Ok};
    }
    return std::nullopt;
}

CSettingsValues CSettingsDlg::Values() const {
    CSettingsValues values;
    for (const CField& field : m_fields)
        values.Text(*field.m_pKey) = field.m_pEdit->text().toStdString();
    values.m_bCheckMessagesAsList = m_checkMessagesList->isChecked();
    return values;
}

const CSettingsDlg::CField& CSettingsDlg::FieldOf(const CSettingsKey& key) const {
    return *std::find_if(m_fields.begin(), m_fields.end(),
                         [&key](const CField& field) { return field.m_pKey == &key; });
}
