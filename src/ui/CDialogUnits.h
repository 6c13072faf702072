#pragma once

#include <QRect>
#include <QSize>

class QFont;

// Converts the dialog units in which the windows are drawn up into pixels of a font, the way
// Windows does: a horizontal unit is a quarter of the font's average character width, a vertical
// unit an eighth of its height. The windows thus keep their proportions at any font size. The
// texts are Russian, so the average is taken over the Cyrillic letters as well as the Latin ones,
// whichever are wider.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    QRect Rect(int nX, int nY, int nWidth, int nHeight) const;
    QSize Size(int nWidth, int nHeight) const;
    // A width given in pixels of the window as drawn up, in the font its units were made for (an
    // average character 6 pixels wide), in pixels of this font.
    int DesignPixels(int nPixels) const;

private:
    int X(int nUnits) const;
    int Y(int nUnits) const;

    int m_nBaseX;
    int m_nBaseY;
};
