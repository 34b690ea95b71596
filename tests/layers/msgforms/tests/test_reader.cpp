// Tests may call the engine itself and read anything
TEST(Reader, Reads) { ZMsgEngine::instance()->postMessage(ZMsg::SettingsChanged, QStringList(), false); }
