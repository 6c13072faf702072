/*
 * Saves and restores the main window's geometry and the list's column widths as blank-separated
 * integer text under one profile section. Restore parses each entry with Numbers and applies it
 * only when it passes its checks, while Store writes both entries unconditionally. FrameMargins
 * measures the frame by comparing the window's two geometries.
 */
#include "ui/CWindowPlacement.h"

#include "settings/IProfileStore.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>

#include <string_view>

namespace {

constexpr std::string_view kSection = "Window";
constexpr std::string_view kGeometry = "Geometry";          // "left top width height" of the client area
constexpr std::string_view kColumnWidths = "ColumnWidths";  // the widths in pixels, blank-separated

// The numbers of a stored text; empty when any word is not a whole number.
QList<int> Numbers(const std::string& strText) {
    QList<int> numbers;
    for (const QString& strWord : QString::fromStdString(strText).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool bOk = false;
        numbers << strWord.toInt(&bOk);
        // One bad word discards the whole entry: "10 x 20" gives an empty list, so Restore sees
        // the wrong count and leaves things as they are.
        if (!bOk)
            return {};
    }
    return numbers;
}

bool OnSomeScreen(const QRect& rc) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // contains requires the whole rectangle to lie inside a single screen's available area, so a
    // window straddling two screens is refused.
    return std::any_of(screens.begin(), screens.end(),
                       [&rc](const QScreen* pScreen) { return pScreen->availableGeometry().contains(rc); });
}

}  // namespace

void CWindowPlacement::Restore(QWidget& window, QHeaderView& header, const IProfileStore& profile) {
    const QList<int> geometry = Numbers(profile.GetString(kSection, kGeometry, ""));
    if (geometry.size() == 4) {
        const QRect rc(geometry[0], geometry[1], geometry[2], geometry[3]);
        if (OnSomeScreen(rc) && rc.width() >= window.minimumWidth() && rc.height() >= window.minimumHeight())
            window.setGeometry(rc);
    }
    const QList<int> widths = Numbers(profile.GetString(kSection, kColumnWidths, ""));
    // A count mismatch, such as an empty or unreadable entry yielding no numbers, skips every
    // column.
    if (widths.size() != header.count())
        return;
    for (int nColumn = 0; nColumn < header.count(); ++nColumn) {
        // A zero or negative width leaves that section at its current size.
        if (widths[nColumn] > 0)
            header.resizeSection(nColumn, widths[nColumn]);
    }
}

void CWindowPlacement::Store(const QWidget& window, const QHeaderView& header, IProfileStore& profile) {
    const QRect rc = window.geometry();
    profile.WriteString(kSection, kGeometry,
                        QStringLiteral("%1 %2 %3 %4").arg(rc.left()).arg(rc.top()).arg(rc.width()).arg(rc.height())
                            .toStdString());
    QStringList widths;
    for (int nColumn = 0; nColumn < header.count(); ++nColumn)
        widths << QString::number(header.sectionSize(nColumn));
    profile.WriteString(kSection, kColumnWidths, widths.join(QLatin1Char(' ')).toStdString());
}

QMargins CWindowPlacement::FrameMargins(const QWidget& window) {
    // Each side is the gap between the two rectangles: a frame at 0,0 around a client area at 8,31
    // gives 8 on the left and 31 on top.
    const QRect rcFrame = window.frameGeometry();
    const QRect rcInside = window.geometry();
    return {rcInside.left() - rcFrame.left(), rcInside.top() - rcFrame.top(), rcFrame.right() - rcInside.right(),
            rcFrame.bottom() - rcInside.bottom()};
}
