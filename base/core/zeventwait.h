#pragma once

// Handles the pending events (user input excepted), then sleeps until the next event comes or ms
// have passed. Wait loops call it between looks at their condition; processEvents with a time
// limit alone would return at once and keep a processor busy. Thread with an event loop.
void zWaitForEvents(int ms);
