// A kind's own editor run bare
void Item::openSettings(QWidget *parent)
{
    ZTipDlg tip(ZTipDlg::Question, tr("提示"), text, ZFrameDialog::Ok, parent);
    const bool yes = tip.exec() == ZFrameDialog::Ok;
}
