#include <gtest/gtest.h>

#include "field/FieldLookahead.h"
#include "field/NoteInjection.h"
#include "field/ReactionDiffusion.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <functional>

namespace
{
bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

constexpr float feedRate = 0.0367f, killRate = 0.0649f;
constexpr float otherFeedRate = 0.039f;

// Something done to the field between the work ahead and the tick: applied alike to
// the field the lookahead works on and to the plain one.
using Touch = std::function<void (ReactionDiffusion&)>;

struct Case
{
    const char* name;
    int iterationsAhead;  // what the callbacks before the tick expect the tick to want
    int sharesAhead;      // the callbacks they spread it over
    int callsAhead;       // how many of those came before the tick
    int doneAhead;        // the iterations those computed
    float feedAhead;      // the rates they see
    Touch between;        // after the work ahead, before the tick
    int iterationsAtTick;
    float feedAtTick;
    bool taken;           // whether the tick can take the work ahead
};
}

// Whatever the work ahead and whatever happens before the tick, the tick leaves the
// field exactly as that many plain steps at the tick's rates would.
TEST (FieldLookahead, TheTickEndsExactlyWherePlainStepsWouldWhateverHappenedBefore)
{
    juce::ScopedNoDenormals noDenormals;

    const Case cases[] = {
        { "all six ahead in one callback", 6, 1, 1, 6, feedRate, {}, 6, feedRate, true },
        { "six ahead over six callbacks", 6, 6, 6, 6, feedRate, {}, 6, feedRate, true },
        { "part ahead, the rest at the tick", 6, 20, 3, 3, feedRate, {}, 6, feedRate, true },
        { "the flow rose before the tick", 3, 1, 1, 3, feedRate, {}, 5, feedRate, true },
        { "the flow fell below what was done", 6, 1, 1, 6, feedRate, {}, 2, feedRate, false },
        { "the feed changed before the tick", 6, 2, 2, 6, feedRate, {}, 6, otherFeedRate, false },
        { "a note painted before the tick", 6, 3, 3, 6, feedRate,
          [] (ReactionDiffusion& f) { NoteInjection::stamp (f, 20, 30, 0.8f); }, 6, feedRate, false },
        { "a re-seed before the tick", 4, 1, 1, 4, feedRate, [] (ReactionDiffusion& f) { f.seed (9); }, 4, feedRate, false },
        { "one cell written directly before the tick", 6, 1, 1, 6, feedRate,
          [] (ReactionDiffusion& f) { f.v[700] = 0.75f; }, 6, feedRate, false },
        { "a direct write that leaves the cell as it was", 6, 1, 1, 6, feedRate,
          [] (ReactionDiffusion& f) { f.v[700] = f.v[700]; }, 6, feedRate, true },
    };

    for (const auto& c : cases)
    {
        ReactionDiffusion field, plain;
        field.seed (3);
        plain.seed (3);

        for (auto* f : { &field, &plain })
            for (int i = 0; i < 50; ++i)
                f->step();

        FieldLookahead lookahead;

        for (int call = 0; call < c.callsAhead; ++call)
            lookahead.workAhead (field, c.feedAhead, killRate, c.iterationsAhead, c.sharesAhead - call);

        EXPECT_EQ (lookahead.iterationsDone(), c.doneAhead) << c.name;
        EXPECT_TRUE (bitEqual (field.v, plain.v)) << c.name << ": the work ahead left the field alone";

        if (c.between)
        {
            c.between (field);
            c.between (plain);
        }

        lookahead.advance (field, c.feedAtTick, killRate, c.iterationsAtTick);

        plain.feed = c.feedAtTick;
        plain.kill = killRate;
        for (int i = 0; i < c.iterationsAtTick; ++i)
            plain.step();

        EXPECT_TRUE (bitEqual (field.u, plain.u)) << c.name;
        EXPECT_TRUE (bitEqual (field.v, plain.v)) << c.name;
        EXPECT_EQ (lookahead.ticksTakingWorkAhead(), c.taken ? 1 : 0) << c.name;
        EXPECT_EQ (lookahead.ticksDiscardingWorkAhead(), c.taken ? 0 : 1) << c.name;
        EXPECT_EQ (lookahead.iterationsDone(), 0) << c.name << ": the next tick starts afresh";
    }
}

// A call's share: what is left spread evenly, rounded up, so the last call before the
// tick finishes it.
TEST (FieldLookahead, SpreadsWhatIsLeftEvenlyOverTheCallsBeforeTheTick)
{
    juce::ScopedNoDenormals noDenormals;

    struct Spread { int iterations; std::vector<int> shares; std::vector<int> doneAfter; };
    const Spread spreads[] = {
        { 6, { 24, 23, 22, 21, 20, 19, 18 }, { 1, 2, 3, 4, 5, 6, 6 } },
        { 6, { 4, 3, 2, 1 }, { 2, 4, 5, 6 } },
        { 5, { 2, 1 }, { 3, 5 } },
        { 1, { 1, 1 }, { 1, 1 } },
    };

    for (const auto& s : spreads)
    {
        ReactionDiffusion field;
        field.seed (4);
        FieldLookahead lookahead;

        for (size_t k = 0; k < s.shares.size(); ++k)
        {
            lookahead.workAhead (field, feedRate, killRate, s.iterations, s.shares[k]);
            EXPECT_EQ (lookahead.iterationsDone(), s.doneAfter[k]) << s.iterations << " iterations, call " << k;
        }
    }

    // Other rates or a changed field midway start the work again from the field as it
    // stands; so does a tick wanting fewer than were done.
    ReactionDiffusion field;
    field.seed (4);
    FieldLookahead lookahead;
    lookahead.workAhead (field, feedRate, killRate, 6, 3);
    lookahead.workAhead (field, feedRate, killRate, 6, 2);
    EXPECT_EQ (lookahead.iterationsDone(), 4);
    lookahead.workAhead (field, otherFeedRate, killRate, 6, 3);
    EXPECT_EQ (lookahead.iterationsDone(), 2);
    NoteInjection::stamp (field, 5, 5, 0.5f);
    lookahead.workAhead (field, otherFeedRate, killRate, 6, 6);
    EXPECT_EQ (lookahead.iterationsDone(), 1);
    lookahead.workAhead (field, otherFeedRate, killRate, 6, 1);
    lookahead.workAhead (field, otherFeedRate, killRate, 3, 1);
    EXPECT_EQ (lookahead.iterationsDone(), 3);
}
