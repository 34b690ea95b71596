// The tests' precompiled header is built with this source's options and reused by every suite.
