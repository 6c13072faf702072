#include "ui/CNumberDlg.h"

#include "ui/services/IDialogRunner.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CDialogUnits.h"
#include "ui/CWindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// The framework's range check of the exchange; the up-down control's bounds are 16-bit as well.
constexpr int kMinNumber = 1;
constexpr int kMaxNumber = 32767;

// The framework's own texts stay English, as the Windows version shows them.
const char* const kNotAnInteger = "Введите целое число.";
const char* const kOutOfRange = "Введите целое число от 1 до 32767.";

constexpr EMessageIcon kBoundsIcon = EMessageIcon::Information;

// The framework's reading of an integer: blanks, an optional sign, decimal digits, blanks; nothing
// for any other text. A number beyond int is held at int's end, outside every range checked here.
std::optional<int> ParseInteger(const QString& strText) {
    static const QRegularExpression reInteger(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!reInteger.match(strText).hasMatch())
        return std::nullopt;
    bool bOk = false;
    const qlonglong nValue = strText.trimmed().toLongLong(&bOk);
    if (!bOk)
        return strText.contains(QLatin1Char('-')) ? INT_MIN : INT_MAX;
    return static_cast<int>(std::clamp<qlonglong>(nValue, INT_MIN, INT_MAX));
}

// A window's client area begins under its menu bar.
QPoint ClientOrigin(const QWidget& owner) {
    const QLayout* pLayout = owner.layout();
    const QWidget* pMenuBar = pLayout ? pLayout->menuBar() : nullptr;
    return owner.mapToGlobal(QPoint(0, pMenuBar ? pMenuBar->geometry().bottom() + 1 : 0));
}

}  // namespace

CNumberDlg::CNumberDlg(IMessageBoxService& messageBoxes, QWidget* pOwner)
    : QDialog(pOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_messageBoxes(messageBoxes) {
    CreateControls();
}

std::optional<int> CNumberDlg::AskNumber(IDialogRunner& runner, int nMaxNumber, const QString& strCaption,
                                         const QRect& rcRow) {
    m_nMaxNumber = nMaxNumber;
    setWindowTitle(strCaption);
    FitCaption(strCaption);
    OnInitDialog(rcRow);
    if (runner.Run(*this) != QDialog::Accepted)
        return std::nullopt;
    return m_nNumber;
}

// Created in the tab order: edit, "Применить", "Отменить", then the up-down arrows. They keep
// their places in the dialog as drawn up, which stands in the middle of a wider dialog.
void CNumberDlg::CreateControls() {
    const CDialogUnits units(font());
    auto* pBody = new QWidget(this);
    pBody->setFixedSize(units.Size(99, 62));
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pBody, 0, Qt::AlignCenter);
    m_nDesignedWidth = pBody->width();
    setFixedSize(pBody->size());

    m_editNumber = new QLineEdit(pBody);
    m_editNumber->setObjectName(QStringLiteral("m_editNumber"));
    m_editNumber->setGeometry(units.Rect(29, 23, 28, 14));
    // Digits only, as typed; the checks of OnOK still read whatever the edit holds.
    m_editNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editNumber));
    m_editNumber->installEventFilter(this);

    auto* pBtnOK = new QPushButton(QString::fromUtf8("&Применить"), pBody);
    pBtnOK->setObjectName(QStringLiteral("m_btnOK"));
    pBtnOK->setGeometry(units.Rect(58, 48, 41, 14));
    pBtnOK->setDefault(true);
    auto* pBtnCancel = new QPushButton(QString::fromUtf8("&Отменить"), pBody);
    pBtnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    pBtnCancel->setGeometry(units.Rect(0, 48, 44, 14));

    auto* pQuestion = new QLabel(QString::fromUtf8("Введите номер для этого документа"), pBody);
    pQuestion->setBuddy(m_editNumber);
    pQuestion->setTextFormat(Qt::PlainText);
    pQuestion->setWordWrap(true);
    pQuestion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pQuestion->setGeometry(units.Rect(0, 0, 99, 18));

    m_spinNumber = CreateSpin(pBody);
    m_spinNumber->setGeometry(units.Rect(57, 23, 11, 14));

    connect(pBtnOK, &QPushButton::clicked, this, &CNumberDlg::OnOK);
    connect(pBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The up-down control: two arrows that step the number in the edit. It is a tab stop of its own
// and, like the edit, steps on the Up and Down keys.
QWidget* CNumberDlg::CreateSpin(QWidget* pParent) {
    auto* pSpin = new QWidget(pParent);
    pSpin->setObjectName(QStringLiteral("m_spinNumber"));
    pSpin->setAccessibleName(QString::fromUtf8("Увеличить или уменьшить номер"));
    pSpin->setFocusPolicy(Qt::StrongFocus);
    pSpin->installEventFilter(this);
    auto* pLayout = new QVBoxLayout(pSpin);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    for (const auto& [nArrow, nDelta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* pArrow = new QToolButton(pSpin);
        pArrow->setArrowType(nArrow);
        pArrow->setAutoRepeat(true);
        pArrow->setFocusPolicy(Qt::NoFocus);
        pArrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        pLayout->addWidget(pArrow);
        // A click works on the edit, as with the buddy edit of a Windows up-down control.
        connect(pArrow, &QToolButton::clicked, this, [this, nDelta = nDelta] {
            StepNumber(nDelta);
            m_editNumber->setFocus();
            m_editNumber->selectAll();
        });
    }
    return pSpin;
}

// A title bar holds the caption in the window's font, give or take, beside its icon and buttons.
void CNumberDlg::FitCaption(const QString& strCaption) {
    const QFontMetrics metrics(font());
    const int nTitleBar = metrics.horizontalAdvance(strCaption) * 6 / 5 + 6 * metrics.height();
    setFixedWidth(std::max(m_nDesignedWidth, nTitleBar));
}

// Each opening: at the top left of the owner's client area, or below or above rcRow where it would
// cover it, the arrows within 1 and the row count, the edit showing 1 with its text selected.
// The dialog's frame is taken to be its owner's.
void CNumberDlg::OnInitDialog(const QRect& rcRow) {
    if (const QWidget* pOwner = parentWidget()) {
        const QMargins frame = CWindowPlacement::FrameMargins(*pOwner);
        const QSize framed = size().grownBy(frame);
        QPoint ptAt = ClientOrigin(*pOwner);
        if (QRect(ptAt, framed).intersects(rcRow)) {
            const bool bRoomBelow = rcRow.bottom() + framed.height() <= pOwner->screen()->availableGeometry().bottom();
            ptAt.setY(bRoomBelow ? rcRow.bottom() + 1 : rcRow.top() - framed.height());
        }
        move(ptAt);
    }
    m_nSpinMax = std::clamp(m_nMaxNumber, kMinNumber, kMaxNumber);
    SetSpinPos(kMinNumber);
    m_editNumber->setFocus();
    m_editNumber->selectAll();
}

void CNumberDlg::OnOK() {
    // The result is left aside: a failed check has shown its message, and the bounds test below
    // works on whatever the exchange stored.
    UpdateData();
    if (m_nNumber != 0 && m_nNumber <= m_nMaxNumber) {
        // The framework's own OK handling runs the exchange once more before it closes.
        if (UpdateData())
            accept();
        return;
    }
    m_messageBoxes.Show(this, CMessage{"Значение должно находиться в разумных пределах!", "Внимание !",
                                       kBoundsIcon, EMessageButtons::Ok});
}

// A text that is no integer leaves m_nNumber as it was; an integer out of range is stored before
// the range check fails, as the framework's exchange does.
bool CNumberDlg::UpdateData() {
    const std::optional<int> nValue = ParseInteger(m_editNumber->text());
    if (!nValue) {
        FailOnEdit(kNotAnInteger);
        return false;
    }
    m_nNumber = *nValue;
    if (m_nNumber < kMinNumber || m_nNumber > kMaxNumber) {
        FailOnEdit(kOutOfRange);
        return false;
    }
    return true;
}

void CNumberDlg::FailOnEdit(const char* szMessage) {
    m_messageBoxes.Show(this, CMessage{szMessage, "", EMessageIcon::Warning, EMessageButtons::Ok});
    m_editNumber->setFocus();
    m_editNumber->selectAll();
}

// The arrows start from the number in the edit when it lies in their range, else from their own
// position.
void CNumberDlg::StepNumber(int nDelta) {
    const std::optional<int> nShown = ParseInteger(m_editNumber->text());
    int nPos = (nShown && *nShown >= kMinNumber && *nShown <= m_nSpinMax) ? *nShown : m_nSpinPos;
    nPos += nDelta;
    if (nPos > m_nSpinMax)
        nPos = kMinNumber;
    else if (nPos < kMinNumber)
        nPos = m_nSpinMax;
    SetSpinPos(nPos);
}

void CNumberDlg::SetSpinPos(int nPos) {
    m_nSpinPos = nPos;
    m_editNumber->setText(QString::number(nPos));
}

bool CNumberDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if ((pWatched == m_editNumber || pWatched == m_spinNumber) && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            StepNumber(nKey == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
