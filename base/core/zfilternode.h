#pragma once

#include <functional>

// One step of a query chain: the step receives an element and the function that hands elements
// on to the rest of the chain. Both answer "go on": false stops the whole run.
template <class T>
struct FilterNode
{
    using Next = std::function<bool(const T &)>;
    using Step = std::function<bool(const T &, const Next &)>;

    Step step;
    Next next; // empty while the node is last and no terminal operation is installed
};
