#pragma once

#include <QWidget>

#include "zcolorfulwordparam.h"

class QPlainTextEdit;
class QSpinBox;

// The art-text settings panel: edits the text and the picture size of a copy of the settings;
// every other value stays as given. GUI thread only.
class ZV_EXPORT ZColorfulWordSetter : public QWidget
{
    Q_OBJECT

public:
    explicit ZColorfulWordSetter(const ColorfulWord::ZColorfulWordParam &settings, QWidget *parent = nullptr);

    // The settings as edited now.
    ColorfulWord::ZColorfulWordParam settings() const;

    QPlainTextEdit *textEdit() const { return m_text; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }

private:
    ColorfulWord::ZColorfulWordParam m_settings;
    QPlainTextEdit *m_text;
    QSpinBox *m_width;
    QSpinBox *m_height;
};
