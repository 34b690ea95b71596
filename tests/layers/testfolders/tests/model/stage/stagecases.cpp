// Cases of a folder the tree does not have.
