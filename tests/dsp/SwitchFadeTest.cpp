#include <gtest/gtest.h>

#include "dsp/SwitchFade.h"

#include <cmath>
#include <string>

// A fade counted in whole steps: exactly L = round(0.01 x rate) samples from one end to
// the other at every rate (a float sum of 1 / L misses 0 or 1 at some), and at an end it
// stays; a switch flipped back turns round where the gain is.

namespace
{
const double rates[] { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

std::string describe (double rate)
{
    return std::to_string ((int) rate) + " Hz";
}
}

TEST (SwitchFade, EachWayTakesExactlyItsLengthAndThenStays)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (describe (rate));
        const int length = (int) std::lround (rate * 0.01);

        SwitchFade fade;
        fade.prepare (rate);
        fade.jump (false);

        for (const bool on : { true, false })
        {
            fade.set (on);
            float previous = fade.currentGain();

            for (int k = 1; k <= length; ++k)
            {
                const float g = fade.next();
                ASSERT_TRUE (on ? g > previous : g < previous) << "step " << k << " moved from " << previous << " to " << g;

                if (k < length)
                {
                    ASSERT_TRUE (g > 0.0f && g < 1.0f) << "arrived early, at step " << k;
                    ASSERT_FALSE (on ? fade.isOn() : fade.isOff());
                }

                previous = g;
            }

            EXPECT_EQ (previous, on ? 1.0f : 0.0f);
            EXPECT_TRUE (on ? fade.isOn() : fade.isOff());

            // At its end the gain holds, sample after sample.
            int movedAt = -1;
            for (int k = 0; k < 3 * length && movedAt < 0; ++k)
                if (fade.next() != previous)
                    movedAt = k;
            EXPECT_EQ (movedAt, -1) << "the gain left " << previous << " after its fade";
        }
    }
}

TEST (SwitchFade, AFlipMidFadeTurnsRoundAndAdvanceMatchesTheSteps)
{
    const double rate = 96000.0; // L = 960
    SwitchFade stepped, advanced;

    for (auto* fade : { &stepped, &advanced })
    {
        fade->prepare (rate);
        fade->jump (false);
        fade->set (true);
    }

    float atFlip = 0.0f;
    for (int k = 0; k < 300; ++k)
        atFlip = stepped.next();
    advanced.advance (300);
    EXPECT_EQ (advanced.currentGain(), atFlip);

    stepped.set (false);
    advanced.set (false);

    // Down from where it was: back at 0 after the 300 steps it had taken, not 960.
    EXPECT_LT (stepped.next(), atFlip);
    for (int k = 1; k < 150; ++k)
        stepped.next();
    advanced.advance (150);
    EXPECT_EQ (advanced.currentGain(), stepped.currentGain());

    for (int k = 0; k < 149; ++k)
        stepped.next();
    EXPECT_GT (stepped.currentGain(), 0.0f);
    EXPECT_EQ (stepped.next(), 0.0f);
    EXPECT_TRUE (stepped.isOff());
    advanced.advance (10000); // stops at 0
    EXPECT_TRUE (advanced.isOff());

    // On again, advancing by blocks of any size lands where as many steps land, never
    // past an end.
    stepped.set (true);
    advanced.set (true);

    for (const int n : { 150, 0, 1, 7, 250, 43, 5000, 3 })
    {
        advanced.advance (n);
        for (int k = 0; k < n; ++k)
            stepped.next();
        EXPECT_EQ (advanced.currentGain(), stepped.currentGain()) << "after " << n;
    }

    EXPECT_TRUE (advanced.isOn());
}
