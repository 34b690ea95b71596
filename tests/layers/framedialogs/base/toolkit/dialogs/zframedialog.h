#pragma once
// The frame and a class made from it; the toolkit runs its own frames by exec
class ZFrameDialog : public QWidget
{
public:
    int exec(QWidget *parent = nullptr, bool noShadow = false);
};
class ZTipDlg : public ZFrameDialog
{
public:
    static int warning(QWidget *parent, const QString &text)
    {
        ZTipDlg box;
        return box.exec(parent);
    }
};
