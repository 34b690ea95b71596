// A folder of the tree with tests of its own.
