// The tests run frames as they like
TEST(Panel, Runs)
{
    ZFrameDialog frame(tr("设置"), content);
    frame.exec();
}
