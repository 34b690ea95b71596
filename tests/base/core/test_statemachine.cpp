#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/core/zstatemachine.h"

// Named namespace: the suite is built as a unity build with other test files.
namespace statemachinetest {

struct Go : Event
{
    ZV_EVENT_NAME("Go")
};
struct Back : Event
{
    ZV_EVENT_NAME("Back")
};
struct Poke : Event
{
    ZV_EVENT_NAME("Poke")
};
// Same text as Go under another address: transitions are keyed by address, not text.
struct FakeGo : Event
{
    const char *name() const override
    {
        static const char text[] = "Go";
        return text;
    }
};

template <class E>
QSharedPointer<Event> makeEvent(bool pending = false, int group = 0, int id = 0)
{
    auto e = QSharedPointer<E>::create();
    e->pending = pending;
    e->group = group;
    e->payload = id;
    return e;
}

// A machine whose states record making, entry and exit in one log.
class RecordingMachine : public StateMachine
{
public:
    std::vector<std::string> log;

    std::string take()
    {
        std::string joined;
        for (const std::string &line : log)
            joined += (joined.empty() ? "" : ", ") + line;
        log.clear();
        return joined;
    }

    StateFactory state(const std::string &name, std::function<void(State &)> build = {})
    {
        return [this, name, build](QSharedPointer<State>, QSharedPointer<Event>) {
            log.push_back("make " + name);
            auto s = QSharedPointer<State>::create();
            s->onEntry = [this, name] { log.push_back("enter " + name); };
            s->onExit = [this, name] { log.push_back("exit " + name); };
            if (build)
                build(*s);
            return s;
        };
    }

    TransitionAction note(const std::string &text)
    {
        return [this, text](QSharedPointer<State>, QSharedPointer<Event>) { log.push_back(text); };
    }

    // Records the id carried in the payload of the event it takes.
    TransitionAction noteId(const std::string &prefix)
    {
        return [this, prefix](QSharedPointer<State>, QSharedPointer<Event> e) {
            log.push_back(prefix + std::to_string(std::any_cast<int>(e->payload)));
        };
    }

    TransitionGuard guard(const std::string &text, bool block)
    {
        return [this, text, block](QSharedPointer<Event>) {
            log.push_back(text);
            return block;
        };
    }
};

struct OrderCase
{
    const char *title;
    std::function<void(RecordingMachine &)> setup; // calls init
    std::function<void(RecordingMachine &)> act;   // posts events
    std::string expected;                          // log of act only
};


TEST(StateMachineTest, CallbackOrderOfTransitions)
{
    const std::vector<OrderCase> cases = {
        {"transition with guard and action",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addTransition(Go::Name, m.state("B"), m.note("action"))->guard = m.guard("guard", false);
             }));
         },
         [](RecordingMachine &m) { m.postEvent(makeEvent<Go>()); },
         "guard, action, make B, exit A, enter B"},
        {"blocking guard runs neither action nor factory",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addTransition(Go::Name, m.state("B"), m.note("action"))->guard = m.guard("guard", true);
             }));
         },
         [](RecordingMachine &m) {
             m.postEvent(makeEvent<Go>());
             m.postEvent(makeEvent<Go>());
         },
         "guard, guard"},
        {"event without a transition is dropped",
         [](RecordingMachine &m) { m.init(m.state("A", [&m](State &s) { s.addTransition(Go::Name, m.state("B")); })); },
         [](RecordingMachine &m) {
             m.postEvent(makeEvent<Back>());
             m.postEvent(makeEvent<FakeGo>());
         },
         ""},
        {"stayInState runs the action only",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) { s.addTransition(Go::Name, stayInState, m.note("action")); }));
         },
         [](RecordingMachine &m) {
             m.postEvent(makeEvent<Go>());
             m.postEvent(makeEvent<Go>());
         },
         "action, action"},
        {"second registration under one name wins",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addTransition(Go::Name, m.state("B"), m.note("first"));
                 s.addTransition(Go::Name, m.state("C"), m.note("second"));
             }));
         },
         [](RecordingMachine &m) { m.postEvent(makeEvent<Go>()); },
         "second, make C, exit A, enter C"},
        {"restart leaves the initial state and enters a new one",
         [](RecordingMachine &m) { m.init(m.state("A")); },
         [](RecordingMachine &m) { m.restart(); },
         "make A, exit A, enter A"},
        {"sub-machines leave deepest first and enter outer first",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addSubMachine(m.state("SA", [&m](State &sa) { sa.addSubMachine(m.state("N")); }));
                 s.addTransition(Go::Name, m.state("B", [&m](State &b) {
                     b.addSubMachine(m.state("P"));
                     b.addSubMachine(m.state("Q", [&m](State &q) { q.addSubMachine(m.state("R")); }));
                 }));
             }));
         },
         [](RecordingMachine &m) { m.postEvent(makeEvent<Go>()); },
         "make B, exit N, exit SA, exit A, enter B, make P, enter P, make Q, enter Q, make R, enter R"},
        {"sub-machine consumes the event",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addSubMachine(m.state("S1", [&m](State &s1) { s1.addTransition(Go::Name, m.state("S2")); }));
                 s.addTransition(Go::Name, m.state("B"), m.note("owner"));
             }));
         },
         [](RecordingMachine &m) { m.postEvent(makeEvent<Go>()); },
         "make S2, exit S1, enter S2"},
        {"sub-machine passes the event on when not consuming",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addSubMachine(m.state("S1", [&m](State &s1) { s1.addTransition(Go::Name, m.state("S2")); }));
                 s.addTransition(Go::Name, m.state("B"), m.note("owner"));
             }));
         },
         [](RecordingMachine &m) {
             auto e = makeEvent<Go>();
             e->consumedBySubMachine = false;
             m.postEvent(e);
         },
         "make S2, exit S1, enter S2, owner, make B, exit S2, exit A, enter B"},
        {"only the first of two sub-machines takes the event",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addSubMachine(m.state("X1", [&m](State &x) { x.addTransition(Go::Name, m.state("X2")); }));
                 s.addSubMachine(m.state("Y1", [&m](State &y) { y.addTransition(Go::Name, m.state("Y2")); }));
             }));
         },
         [](RecordingMachine &m) { m.postEvent(makeEvent<Go>()); },
         "make X2, exit X1, enter X2"},
        {"event posted from an action runs after the outer one",
         [](RecordingMachine &m) {
             m.init(m.state("A", [&m](State &s) {
                 s.addTransition(Go::Name,
                                 m.state("B", [&m](State &b) { b.addTransition(Back::Name, m.state("C"), m.note("back")); }),
                                 [&m](QSharedPointer<State>, QSharedPointer<Event>) {
                                     m.log.push_back("go");
                                     m.postEvent(makeEvent<Back>());
                                     m.log.push_back("posted");
                                 });
             }));
         },
         [](RecordingMachine &m) { m.postEvent(makeEvent<Go>()); },
         "go, posted, make B, exit A, enter B, back, make C, exit B, enter C"},
    };

    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.title);
        RecordingMachine m;
        c.setup(m);
        m.take();
        c.act(m);
        EXPECT_EQ(m.take(), c.expected);
        EXPECT_FALSE(m.dispatching);
        EXPECT_TRUE(m.queue.isEmpty());
    }
}

TEST(StateMachineTest, InitialStateEntryStartsSubMachines)
{
    RecordingMachine m;
    m.init(m.state("A", [&m](State &s) {
        s.addSubMachine(m.state("S", [&m](State &sub) { sub.addSubMachine(m.state("N")); }));
    }));
    EXPECT_EQ(m.take(), "make A, enter A, make S, enter S, make N, enter N");
}

TEST(StateMachineTest, DestructionRunsNoExitCallback)
{
    std::vector<std::string> log;
    {
        RecordingMachine m;
        m.init(m.state("A", [&m](State &s) { s.addSubMachine(m.state("S")); }));
        m.take();
        m.current->onExit = [&log] { log.push_back("exit"); };
    }
    EXPECT_TRUE(log.empty());
}

TEST(StateMachineTest, PendingEventWaitsForAStateThatTakesIt)
{
    RecordingMachine m;
    m.init(m.state("A", [&m](State &s) {
        s.addTransition(Go::Name, m.state("B", [&m](State &b) {
            b.addTransition(Go::Name, m.state("C", [&m](State &c) {
                c.addTransition(Poke::Name, m.state("D"), m.noteId("poke "));
            }));
        }));
    }));
    m.take();

    auto poke = makeEvent<Poke>(true, 0, 7);
    m.postEvent(poke);
    EXPECT_EQ(m.take(), "");
    ASSERT_EQ(m.pendingEvents.size(), 1);

    // B does not take it either: it is offered again and stays.
    m.postEvent(makeEvent<Go>());
    EXPECT_EQ(m.take(), "make B, exit A, enter B");
    EXPECT_EQ(m.pendingEvents.size(), 1);

    m.postEvent(makeEvent<Go>());
    EXPECT_EQ(m.take(), "make C, exit B, enter C, poke 7, make D, exit C, enter D");
    EXPECT_TRUE(m.pendingEvents.isEmpty());
}

TEST(StateMachineTest, PendingEventsAreOfferedByGroupThenPostingOrder)
{
    struct Case
    {
        std::vector<int> groups; // event i+1 has groups[i]
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, "1, 2, 3"},
        {{0, 0, 5, 0}, "3, 1, 2, 4"},
        {{1, 2, 3}, "3, 2, 1"},
        {{-1, 0, 2, -1}, "3, 2, 1, 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        RecordingMachine m;
        m.init(m.state("Closed", [&m](State &s) {
            s.addTransition(Go::Name, m.state("Open", [&m](State &o) {
                o.addTransition(Poke::Name, stayInState, m.noteId(""));
            }));
        }));
        for (size_t i = 0; i < c.groups.size(); ++i)
            m.postEvent(makeEvent<Poke>(true, c.groups[i], int(i) + 1));
        m.take();
        m.postEvent(makeEvent<Go>());
        m.log.erase(m.log.begin(), m.log.begin() + 3); // make, exit, enter
        EXPECT_EQ(m.take(), c.expected);
        EXPECT_TRUE(m.pendingEvents.isEmpty());
    }
}

TEST(StateMachineTest, PendingSequencesComeFromOneCounter)
{
    RecordingMachine a;
    RecordingMachine b;
    a.init(a.state("A"));
    b.init(b.state("B"));
    auto first = makeEvent<Poke>(true);
    auto second = makeEvent<Poke>(true);
    auto plain = makeEvent<Poke>(false);
    a.postEvent(first);
    b.postEvent(second);
    a.postEvent(plain);
    EXPECT_EQ(second->sequence, first->sequence + 1);
    EXPECT_EQ(plain->sequence, 0);
}

TEST(StateMachineTest, RemoveEventsDropsOneGroupOrAll)
{
    struct Case
    {
        int group;
        std::vector<int> remainingIds; // in list order
    };
    const std::vector<Case> cases = {
        {5, {4, 2}},
        {0, {1, 3, 4}},
        {7, {1, 3, 4, 2}},
        {-1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        RecordingMachine m;
        m.init(m.state("A"));
        const int groups[] = {5, 0, 5, 2};
        for (int i = 0; i < 4; ++i)
            m.postEvent(makeEvent<Poke>(true, groups[i], i + 1));
        m.removeEvents(c.group);
        std::vector<int> ids;
        for (const QSharedPointer<Event> &e : m.pendingEvents)
            ids.push_back(std::any_cast<int>(e->payload));
        EXPECT_EQ(ids, c.remainingIds);
    }
}

TEST(StateMachineTest, RemoveEventsKeepsTheQueue)
{
    RecordingMachine m;
    m.init(m.state("A", [&m](State &s) {
        s.addTransition(Go::Name, stayInState, [&m](QSharedPointer<State>, QSharedPointer<Event>) {
            m.postEvent(makeEvent<Poke>(true, 3, 9)); // queued, not yet pending
            m.removeEvents(-1);
            m.removeEvents(3);
        });
    }));
    m.postEvent(makeEvent<Poke>(true, 3, 1));
    m.postEvent(makeEvent<Go>());
    ASSERT_EQ(m.pendingEvents.size(), 1);
    EXPECT_EQ(std::any_cast<int>(m.pendingEvents.first()->payload), 9);
}

TEST(StateMachineTest, StayInStateKeepsStateObjectAndDataAndReoffersPending)
{
    RecordingMachine m;
    m.init(m.state("A", [&m](State &s) {
        s.addTransition(Go::Name, stayInState, storeEventPayload);
        s.addTransition(Back::Name, stayInState);
    }));
    const QSharedPointer<State> before = m.current;
    auto press = makeEvent<Go>(false, 0, 42);
    m.postEvent(press);
    EXPECT_EQ(m.current, before);
    EXPECT_EQ(std::any_cast<int>(m.current->data), 42);

    // A pending Go that A's Back does not cause is still taken after the Back transition.
    m.current->transitions.remove(Go::Name);
    m.postEvent(makeEvent<Go>(true, 0, 43));
    ASSERT_EQ(m.pendingEvents.size(), 1);
    m.current->addTransition(Go::Name, stayInState, storeEventPayload);
    m.postEvent(makeEvent<Back>());
    EXPECT_TRUE(m.pendingEvents.isEmpty());
    EXPECT_EQ(std::any_cast<int>(m.current->data), 43);
    EXPECT_EQ(m.take(), "make A, enter A");
}

TEST(StateMachineTest, EventsBeforeInitAreDroppedUnlessPending)
{
    RecordingMachine m;
    m.postEvent(makeEvent<Go>());
    m.postEvent(makeEvent<Poke>(true, 0, 5));
    EXPECT_EQ(m.pendingEvents.size(), 1);
    m.init(m.state("A", [&m](State &s) {
        s.addTransition(Go::Name, m.state("B"), m.note("go"));
        s.addTransition(Poke::Name, stayInState, m.noteId("poke "));
        s.addTransition(Back::Name, stayInState, m.note("back"));
    }));
    EXPECT_EQ(m.take(), "make A, enter A");
    // Entering the initial state offers nothing; the next transition offers the pending head.
    m.postEvent(makeEvent<Back>());
    EXPECT_EQ(m.take(), "back, poke 5");
    EXPECT_TRUE(m.pendingEvents.isEmpty());
}

TEST(StateMachineTest, PendingEventTakenBySubMachineLeavesTheList)
{
    RecordingMachine m;
    m.init(m.state("A", [&m](State &s) {
        s.addSubMachine(m.state("S1", [&m](State &s1) {
            s1.addTransition(Go::Name, m.state("S2", [&m](State &s2) {
                s2.addTransition(Poke::Name, m.state("S3"), m.noteId("poke "));
            }));
        }));
    }));
    m.postEvent(makeEvent<Poke>(true, 0, 1));
    m.take();
    m.postEvent(makeEvent<Go>());
    EXPECT_EQ(m.take(), "make S2, exit S1, enter S2, poke 1, make S3, exit S2, enter S3");
    EXPECT_TRUE(m.pendingEvents.isEmpty());
}

TEST(StateMachineTest, StockCallables)
{
    RecordingMachine m;
    bool called = false;
    m.init(m.state("A", [&m](State &s) {
        s.addTransition(Go::Name, withSubMachine(m.state("B"), m.state("Sub")), runEventCallback);
        s.addTransition(Back::Name, newEmptyState);
    }));
    m.take();
    auto go = makeEvent<Go>();
    go->callback = [&called] { called = true; };
    m.postEvent(go);
    EXPECT_TRUE(called);
    EXPECT_EQ(m.take(), "make B, exit A, enter B, make Sub, enter Sub");
    ASSERT_EQ(m.current->subMachines.size(), 1);

    // An event without a callback is fine for runEventCallback.
    RecordingMachine n;
    n.init(n.state("A", [&n](State &s) {
        s.addTransition(Go::Name, newEmptyState, runEventCallback);
    }));
    n.take();
    n.postEvent(makeEvent<Go>());
    EXPECT_EQ(n.take(), "exit A");
    EXPECT_TRUE(n.current->transitions.isEmpty());
    EXPECT_TRUE(n.current->subMachines.isEmpty());
    EXPECT_FALSE(n.current->onEntry);
}

TEST(StateMachineTest, InsertTransitionAndMakeTransition)
{
    State s;
    EXPECT_FALSE(s.insertTransition(Go::Name, {}));
    int factoryRuns = 0;
    auto t = makeTransition([&factoryRuns](QSharedPointer<State> from, QSharedPointer<Event>) {
        ++factoryRuns;
        return from;
    }, TransitionAction());
    EXPECT_FALSE(t->guard);
    t->guard = [](QSharedPointer<Event> e) { return e && e->group == 1; };
    EXPECT_TRUE(s.insertTransition(Go::Name, t));

    auto from = QSharedPointer<State>::create();
    EXPECT_EQ(t->fire(from, makeEvent<Go>(false, 1)), nullptr);
    EXPECT_EQ(t->fire(from, makeEvent<Go>(false, 0)), from);
    EXPECT_EQ(factoryRuns, 1);
}

TEST(StateMachineTest, RestartUsesAClientSetInitialTransition)
{
    RecordingMachine m;
    m.restart(); // no initial transition: nothing happens
    EXPECT_EQ(m.current, nullptr);
    m.initTransition = makeTransition(m.state("A"), TransitionAction());
    m.restart();
    EXPECT_EQ(m.take(), "make A, enter A");
    const QSharedPointer<State> first = m.current;
    m.restart();
    EXPECT_NE(m.current, first);
}

} // namespace statemachinetest
