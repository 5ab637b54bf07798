/*
 * Checks how a MIDI note becomes a spot on the reaction–diffusion field. NoteInjection::locate
 * turns pitch into a column across the field and velocity into a row down it. NoteInjection::stamp
 * writes a cone of V around a cell and takes U away, wrapping over the edges and keeping both
 * species in 0..1. The last test drives the whole processor through ProcessorHarness: only
 * note-ons with nonzero velocity while reactEnable is on reach the field, and every MIDI event is
 * removed from the buffer either way. BlankField gives each stamp test a field at rest, so every
 * touched cell shows.
 */
#include <gtest/gtest.h>

#include "field/NoteInjection.h"
#include "support/ProcessorHarness.h"
#include "state/ParameterIds.h"

namespace
{
constexpr int W = ReactionDiffusion::width;
constexpr int H = ReactionDiffusion::height;

// A field with U at 1 and V at 0 everywhere, so any cell with V above 0 was written by the stamp
// under test.
struct BlankField
{
    BlankField() { blank(); }
    void blank()
    {
        std::fill (field.u.begin(), field.u.end(), 1.0f);
        std::fill (field.v.begin(), field.v.end(), 0.0f);
    }
    // Cells are stored row by row, so cell (col, row) is at row * W + col.
    float v (int col, int row) const { return field.v[(size_t) (row * W + col)]; }
    float u (int col, int row) const { return field.u[(size_t) (row * W + col)]; }
    ReactionDiffusion field;
};
}

TEST (NoteInjection, PitchAcrossVelocityDown)
{
    struct Case { int note, velocity, column, row; float x, y; };
    // Pitches 36..96 spread over x = 0..1 and are clamped outside that range, while velocity / 127
    // gives y. For note 60, x = (60 - 36) / 60 = 0.4, and the expected column 51 is 0.4 * 127 =
    // 50.8 rounded. Velocity 100 gives y = 0.787 and row 75.
    const Case cases[] = {
        { 36, 127, 0, 95, 0.0f, 1.0f },
        { 66, 64, 64, 48, 0.5f, 64.0f / 127.0f },
        { 96, 1, 127, 1, 1.0f, 1.0f / 127.0f },
        { 20, 100, 0, 75, 0.0f, 100.0f / 127.0f },   // below 36: left edge
        { 120, 100, 127, 75, 1.0f, 100.0f / 127.0f }, // above 96: right edge
        { 60, 100, 51, 75, 0.4f, 100.0f / 127.0f },
    };

    for (const auto& c : cases)
    {
        const auto spot = NoteInjection::locate (c.note, c.velocity);
        EXPECT_EQ (spot.column, c.column) << c.note;
        EXPECT_EQ (spot.row, c.row) << c.note;
        EXPECT_FLOAT_EQ (spot.x, c.x) << c.note;
        EXPECT_FLOAT_EQ (spot.y, c.y) << c.note;
    }
}

TEST (NoteInjection, ConeRadiusAndStrengthFollowTheAmount)
{
    struct Case { float amount; int radius; float strength; };
    // Radius and strength rise linearly with the amount: radius 2 + 6 * amount and strength 0.35 +
    // 0.5 * amount, so 0.5 gives radius 5 and strength 0.6.
    for (auto c : { Case { 0.0f, 2, 0.35f }, Case { 0.5f, 5, 0.6f }, Case { 1.0f, 8, 0.85f } })
    {
        BlankField f;
        NoteInjection::stamp (f.field, 60, 40, c.amount);

        EXPECT_FLOAT_EQ (f.v (60, 40), c.strength) << c.amount;
        // U loses half of what V gains, so a strength of 0.6 leaves U at 0.7 in the centre.
        EXPECT_FLOAT_EQ (f.u (60, 40), 1.0f - 0.5f * c.strength) << c.amount;
        // Strength falls linearly with distance, strength * (1 - d / radius). One cell out at
        // amount 0.5 this is 0.6 * 0.8 = 0.48.
        EXPECT_FLOAT_EQ (f.v (60 + 1, 40), c.strength * (1.0f - 1.0f / (float) c.radius)) << c.amount;
        EXPECT_EQ (f.v (60 + c.radius, 40), 0.0f) << c.amount;      // the rim has no strength left
        EXPECT_EQ (f.v (60 + c.radius + 1, 40), 0.0f) << c.amount;
        EXPECT_EQ (f.v (60, 40 - c.radius - 1), 0.0f) << c.amount;

        int touched = 0;
        for (size_t i = 0; i < f.field.v.size(); ++i)
            touched += f.field.v[i] > 0.0f ? 1 : 0;
        // The touched cells form a disc of about pi * r * r. For r = 5 the count must lie strictly
        // between 48 and 100.
        EXPECT_GT (touched, 3 * (c.radius - 1) * (c.radius - 1)) << c.amount;
        EXPECT_LT (touched, 4 * c.radius * c.radius) << c.amount;
    }
}

TEST (NoteInjection, SpotsWrapAndStayWithinRange)
{
    BlankField f;
    // Row 95 is the bottom row, so this cone crosses both the left and the bottom edges.
    NoteInjection::stamp (f.field, 0, 95, 1.0f);

    // Centred on the bottom-left corner: the cone continues on the right and at the top.
    EXPECT_FLOAT_EQ (f.v (W - 1, 95), f.v (1, 95));
    // Row 0 and row 94 are both one row away from row 95 once the grid wraps, so they get equal
    // strength.
    EXPECT_FLOAT_EQ (f.v (0, 0), f.v (0, 94));
    EXPECT_GT (f.v (W - 3, 1), 0.0f);

    // Repeated spots add up but never leave 0..1.
    for (int i = 0; i < 5; ++i)
        NoteInjection::stamp (f.field, 0, 95, 1.0f);
    // Six full stamps on one cell would add far more than 1, so V must clamp to exactly 1 and U to
    // exactly 0.
    EXPECT_EQ (f.v (0, 95), 1.0f);
    EXPECT_EQ (f.u (0, 95), 0.0f);
}

TEST (NoteInjection, OnlyNoteOnsWithVelocityInjectAndMidiIsAlwaysRemoved)
{
    ProcessorHarness h (48000.0, 64);
    auto& p = h.processor;
    // A copy of V taken before any MIDI runs, so later comparisons show whether anything was
    // injected.
    const auto before = p.field.v;

    const juce::uint8 sysex[] = { 0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7 };
    // A note-on with velocity 0 counts as a note-off and must not inject.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), 0); // velocity 0
    h.midi.addEvent (juce::MidiMessage::noteOff (1, 60, (juce::uint8) 90), 1);
    h.midi.addEvent (juce::MidiMessage::controllerEvent (3, 1, 64), 2);
    h.midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 3);
    h.midi.addEvent (juce::MidiMessage (sysex, (int) sizeof (sysex)), 4);
    const juce::uint8 runningStatus[] = { 60, 100 }; // data bytes without a status byte
    // Two bare data bytes with no status byte ahead of them; they must neither inject nor stay in
    // the buffer.
    h.midi.addEvent (runningStatus, 2, 5);
    h.run (64);

    EXPECT_EQ (p.field.v, before);
    EXPECT_EQ (p.injectCount.load(), 0);
    EXPECT_TRUE (h.midi.isEmpty());

    // Switch off: even a real note does nothing, and is still removed.
    p.setParam (ParamId::reactEnable, 0.0f);
    h.midi.addEvent (juce::MidiMessage::noteOn (5, 60, (juce::uint8) 100), 0);
    h.run (64);
    EXPECT_EQ (p.field.v, before);
    EXPECT_TRUE (h.midi.isEmpty());

    // Switch on: notes on any channel inject, in buffer order.
    p.setParam (ParamId::reactEnable, 1.0f);
    // Channel 16 is accepted as readily as channel 1. This note maps to column 0 and row 95, and
    // the second note maps to column 64 and row 48.
    h.midi.addEvent (juce::MidiMessage::noteOn (16, 36, (juce::uint8) 127), 10);
    h.midi.addEvent (juce::MidiMessage::noteOn (2, 66, (juce::uint8) 64), 20);
    h.run (64);
    EXPECT_EQ (p.injectCount.load(), 2);
    // injectX and injectY hold the last note injected in the block, here note 66 at velocity 64.
    EXPECT_FLOAT_EQ (p.injectX.load(), 0.5f);
    EXPECT_FLOAT_EQ (p.injectY.load(), 64.0f / 127.0f);
    EXPECT_GT (p.field.v[(size_t) (95 * W + 0)], before[(size_t) (95 * W + 0)]);
    EXPECT_GT (p.field.v[(size_t) (48 * W + 64)], before[(size_t) (48 * W + 64)]);
    EXPECT_TRUE (h.midi.isEmpty());
}
