// Outside the panels and the kinds the check looks at nothing
void Document::ask()
{
    ZFrameDialog frame(tr("设置"), content);
    frame.exec();
}
