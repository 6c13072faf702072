#include "ui/CDialogUnits.h"

#include <QFont>
#include <QFontMetrics>

namespace {

const char* const kAverageSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAverageSampleLength = 52;

int MulDiv(int nValue, int nMul, int nDiv) {
    return (nValue * nMul + nDiv / 2) / nDiv;
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int nSampleWidth = fm.horizontalAdvance(QString::fromLatin1(kAverageSample));
    m_nBaseX = (nSampleWidth / (kAverageSampleLength / 2) + 1) / 2;
    m_nBaseY = fm.height();
}

QRect CDialogUnits::Rect(int nX, int nY, int nWidth, int nHeight) const {
    return QRect(X(nX), Y(nY), X(nWidth), Y(nHeight));
}

QSize CDialogUnits::Size(int nWidth, int nHeight) const {
    return QSize(X(nWidth), Y(nHeight));
}

int CDialogUnits::X(int nUnits) const {
    return MulDiv(nUnits, m_nBaseX, 4);
}

int CDialogUnits::Y(int nUnits) const {
    return MulDiv(nUnits, m_nBaseY, 8);
}
