// A panel that runs its frames bare, and some that pass
void Panel::edit(Item *item)
{
    ZFrameDialog frame(tr("设置"), content, this);
    if (frame.exec() != ZFrameDialog::Ok)
        return;
    auto *dialog = new ZFrameDialog(tr("另存为"), content);
    dialog->exec(this);
    ZAskBox ask;
    ask . exec ();
    ZFrameDialog guarded(tr("设置"), content, this);
    if (execFrameFor(guarded, item) != ZFrameDialog::Ok)
        return;
    // frame.exec() in a comment and "frame.exec()" in a string pass
    const char *text = "frame.exec()";
    QMenu menu;
    menu.exec(QCursor::pos());
    QDialog plain;
    plain.exec();
}
