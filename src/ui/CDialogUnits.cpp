/*
 * Measures the font once, then turns dialog units into pixels by rounded integer ratios: X by the
 * base width over 4, Y by the font's height over 8, and design pixels by the base width over 6.
 * The base width is the wider of two averages, one over the Latin letters and one over the
 * Cyrillic ones.
 */
#include "ui/CDialogUnits.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int kDesignBaseX = 6;

// Rounds to the nearest integer instead of truncating: MulDiv(10, 7, 4) = (70 + 2) / 4 = 18.
int MulDiv(int nValue, int nMul, int nDiv) {
    return (nValue * nMul + nDiv / 2) / nDiv;
}

// Windows' rounding of the average character width of a sample of letters.
int AverageWidth(const QFontMetrics& fm, const QString& strSample) {
    // A sample of 52 letters that is 364 pixels wide gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    return (fm.horizontalAdvance(strSample) / (static_cast<int>(strSample.size()) / 2) + 1) / 2;
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int nLatin =
        AverageWidth(fm, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int nCyrillic = AverageWidth(
        fm, QString::fromUtf8("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"));
    m_nBaseX = std::max(nLatin, nCyrillic);
    m_nBaseY = fm.height();
}

QRect CDialogUnits::Rect(int nX, int nY, int nWidth, int nHeight) const {
    return QRect(X(nX), Y(nY), X(nWidth), Y(nHeight));
}

QSize CDialogUnits::Size(int nWidth, int nHeight) const {
    return QSize(X(nWidth), Y(nHeight));
}

int CDialogUnits::DesignPixels(int nPixels) const {
    return MulDiv(nPixels, m_nBaseX, kDesignBaseX);
}

int CDialogUnits::X(int nUnits) const {
    return MulDiv(nUnits, m_nBaseX, 4);
}

int CDialogUnits::Y(int nUnits) const {
    return MulDiv(nUnits, m_nBaseY, 8);
}
