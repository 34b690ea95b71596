// The engine has no message engine: its switches and calls are its own
int kind(int code) { switch (code) { case 1158: return 1; } return 0; }
void post() { queue.postMessage(1159, nullptr); }
