#pragma once

#include <QMessageBox>
#include <type_traits>

#include "base/toolkit/dialogs/zframedialog.h"

class QLabel;

// Button values given as QMessageBox values or plain ints.
template <typename T>
constexpr bool isLegacyButton()
{
    return std::is_integral<T>::value || std::is_same<T, QMessageBox::StandardButton>::value
        || std::is_same<T, QMessageBox::StandardButtons>::value;
}

// The message box: an icon and a word-wrapped text in a ZFrameDialog sized from the text. The
// static operations run it modally and answer the button that ended it. GUI thread only.
class ZV_EXPORT ZTipDlg : public ZFrameDialog
{
    Q_OBJECT

public:
    enum Icon { NoIcon = 0, Question = 1, Information = 2, Warning = 3, Critical = 4 };

    explicit ZTipDlg(QWidget *parent = nullptr);
    // No default button is chosen here.
    ZTipDlg(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent = nullptr);
    ~ZTipDlg() override;

    // Closing without a button answers by the frame's rule (one button: it; Cancel; else No).
    static StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                      StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                  StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                   StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);

    // The same with QMessageBox button values or plain ints (equal bit values); answers an int.
    template <typename B, typename D, typename = std::enable_if_t<isLegacyButton<B>() && isLegacyButton<D>()>>
    static int information(QWidget *parent, const QString &title, const QString &text, B buttons, D defaultButton)
    {
        return information(parent, title, text, legacyMask(int(buttons)), StandardButton(int(defaultButton)));
    }
    template <typename B, typename D, typename = std::enable_if_t<isLegacyButton<B>() && isLegacyButton<D>()>>
    static int question(QWidget *parent, const QString &title, const QString &text, B buttons, D defaultButton)
    {
        return question(parent, title, text, legacyMask(int(buttons)), StandardButton(int(defaultButton)));
    }
    template <typename B, typename D, typename = std::enable_if_t<isLegacyButton<B>() && isLegacyButton<D>()>>
    static int warning(QWidget *parent, const QString &title, const QString &text, B buttons, D defaultButton)
    {
        return warning(parent, title, text, legacyMask(int(buttons)), StandardButton(int(defaultButton)));
    }
    template <typename B, typename D, typename = std::enable_if_t<isLegacyButton<B>() && isLegacyButton<D>()>>
    static int critical(QWidget *parent, const QString &title, const QString &text, B buttons, D defaultButton)
    {
        return critical(parent, title, text, legacyMask(int(buttons)), StandardButton(int(defaultButton)));
    }

    void setIcon(Icon icon);
    void setIconPixmap(const QPixmap &pixmap);
    Icon icon() const;
    QPixmap iconPixmap() const;
    // Shows the text and sizes the box: (w + 92) x (h + 97), w at least 150, h at least 38.
    void setText(const QString &text);
    QString text() const;
    void setTextFormat(Qt::TextFormat format);
    Qt::TextFormat textFormat() const;

private:
    static StandardButtons legacyMask(int mask) { return StandardButtons(QFlag(mask)); }
    static StandardButton run(Icon icon, QWidget *parent, const QString &title, const QString &text,
                              StandardButtons buttons, StandardButton defaultButton);

    QLabel *iconLabel = nullptr;
    QLabel *textLabel = nullptr;
};
