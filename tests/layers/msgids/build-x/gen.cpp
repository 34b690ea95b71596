void build() { ZMsgEngine::instance()->postSignal(1159); }
