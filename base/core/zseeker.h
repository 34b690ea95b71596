#pragma once

#include <QSharedPointer>
#include <functional>

#include "base/core/zfilternode.h"

// Query over a tree of T: a root, then steps (Policy adds the tree-specific ones), then one
// terminal operation. Copies of a query share their chain.
template <class T, class Policy>
class Seeker
{
public:
    using Node = FilterNode<T>;
    using Next = typename Node::Next;
    using Step = typename Node::Step;
    using Predicate = std::function<bool(const T &)>;

    Seeker() : m_first(QSharedPointer<Node>::create()), m_last(m_first) {}

    // Appends a node with the step behind the last one.
    Policy &addFilter(const Step &step)
    {
        const QSharedPointer<Node> node = QSharedPointer<Node>::create();
        node->step = step;
        Node *raw = node.data();
        m_last->next = [node, raw](const T &element) { return raw->step(element, raw->next); };
        m_last = node;
        return self();
    }

    // Keeps the elements whose predicate result equals expected.
    Policy &where(const Predicate &predicate, bool expected = true)
    {
        return addFilter([predicate, expected](const T &element, const Next &next) {
            if (predicate(element) == expected)
                return next(element);
            return true;
        });
    }

    // Calls the visitor for every element that leaves the chain, in order.
    bool forEach(const std::function<void(const T &)> &visitor)
    {
        run([visitor](const T &element) {
            visitor(element);
            return true;
        });
        return true;
    }

    // The first element that leaves the chain; Policy::emptyResult() when none does.
    T findOne()
    {
        addFilter([](const T &element, const Next &next) {
            next(element);
            return false;
        });
        const QSharedPointer<T> result = QSharedPointer<T>::create(Policy::emptyResult());
        run([result](const T &element) {
            *result = element;
            return true;
        });
        return *result;
    }

protected:
    Policy &self() { return static_cast<Policy &>(*this); }

private:
    void run(const Next &terminal)
    {
        m_last->next = terminal;
        if (m_first->next)
            m_first->next(Policy::startElement());
    }

    QSharedPointer<Node> m_first;
    QSharedPointer<Node> m_last;
};
