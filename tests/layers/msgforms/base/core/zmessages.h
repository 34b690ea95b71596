// The typed layer itself calls the engine and reads its events
template <int Id> void post(QObject *sender) { ZMsgEngine::instance()->postSignalFrom(sender, Id, true); }
template <int Id> auto *read(const QEvent *e) { return dynamic_cast<const ZAnyDataEvent *>(e); }
