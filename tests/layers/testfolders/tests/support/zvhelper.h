// Shared support.
