#pragma once

#include <QPushButton>

// A push button whose text wraps onto several lines, centred both ways, while text() stays the
// text as given, so its "&" mnemonic works as on any other button.
class CMultiLineButton : public QPushButton {
    Q_OBJECT
public:
    CMultiLineButton(const QString& strText, QWidget* pParent);

    // As narrow as its longest word, so that a narrow window wraps the text instead of cutting it.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
