// Tests may post any number to the engine
TEST(Panel, Closes) { ZMsgEngine::instance()->postMessage(1159, std::any(), false); }
