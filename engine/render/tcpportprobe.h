#pragma once

// A TCP port that is free right now: a socket bound to port 0 on all interfaces, its port read
// and the socket closed. -1 when any step fails.
int probeFreeTcpPort();
