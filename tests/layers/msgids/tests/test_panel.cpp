// Tests may call the engine with any number
TEST(Panel, Closes) { ZMsgEngine::instance()->postMessage(1159, std::any(), false); }
