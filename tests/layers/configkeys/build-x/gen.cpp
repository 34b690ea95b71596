// A build folder is not production code
bool generated() { return ZConfiger::instance()->getConfigBool(QStringLiteral("Generated")); }
