#include <gtest/gtest.h>

#include "editor/MorphSlotButton.h"
#include "editor/Theme.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"
#include "state/ParameterIds.h"

#include <algorithm>

namespace
{
// Button "A" wired to slot 0 the way the control panel wires it, counting its callbacks.
struct SnapshotButtonA : ::testing::Test
{
    SnapshotButtonA()
    {
        button.setButtonText ("A");
        button.setBounds (0, 0, 40, 24);
        button.setVisible (true);
        button.onCapture = [this] { ++captures; h.processor.snapshots.requestCapture (0); };
        button.onClear = [this] { ++clears; h.processor.snapshots.requestClear (0); };
        h.processor.setParam (ParamId::morphEnable, 0.0f);
    }

    void paintField (float value)
    {
        std::fill (h.processor.field.u.begin(), h.processor.field.u.end(), 1.0f - value);
        std::fill (h.processor.field.v.begin(), h.processor.field.v.end(), value);
    }

    bool slotHolds (float value) const
    {
        const auto& v = h.processor.field.snapV[0];
        return h.processor.field.hasSnap[0].load() && ! v.empty()
            && std::all_of (v.begin(), v.end(), [value] (float x) { return x == value; });
    }

    ProcessorHarness h;
    MorphSlotButton button;
    SimulatedMouse mouse { button };
    int captures = 0, clears = 0;
};
}

TEST_F (SnapshotButtonA, EachClearGestureClearsWithoutCapturing)
{
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                       left.withFlags (juce::ModifierKeys::altModifier),
                       left.withFlags (juce::ModifierKeys::ctrlModifier) })
    {
        captures = clears = 0;
        h.processor.snapshots.takeRequests(); // as the next block would: nothing waits any more

        mouse.down ({ 20.0f, 12.0f }, mods);
        mouse.drag ({ 22.0f, 12.0f });
        // A drag with the pointer over the button marks a base-class button down; do
        // what it would do there, so the release would click if it reached the base.
        button.setState (juce::Button::buttonDown);
        mouse.up ({ 22.0f, 12.0f });

        EXPECT_EQ (clears, 1) << mods.getRawFlags();
        EXPECT_EQ (captures, 0) << mods.getRawFlags();
        EXPECT_TRUE (h.processor.snapshots.isClearRequested (0));
        EXPECT_FALSE (h.processor.snapshots.isCaptureRequested (0));
        EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    }

    // After a clear the next plain click captures again.
    mouse.click ({ 20.0f, 12.0f });
    EXPECT_EQ (captures, 1);
}

TEST_F (SnapshotButtonA, TwoClicksBeforeABlockCaptureOnce)
{
    paintField (0.2f);
    mouse.click ({ 20.0f, 12.0f });
    mouse.click ({ 20.0f, 12.0f });
    EXPECT_EQ (captures, 2);

    h.run (64);
    EXPECT_TRUE (slotHolds (0.2f));
    EXPECT_FALSE (h.processor.snapshots.isCaptureRequested (0));

    // Nothing was left waiting: the next block leaves the capture alone.
    paintField (0.3f);
    h.run (64);
    EXPECT_TRUE (slotHolds (0.2f));

    // A click in a later block captures again, over the first.
    paintField (0.4f);
    mouse.click ({ 20.0f, 12.0f });
    h.run (64);
    EXPECT_TRUE (slotHolds (0.4f));

    // A clear reaches the slot the same way.
    mouse.click ({ 20.0f, 12.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    h.run (64);
    EXPECT_FALSE (h.processor.field.hasSnap[0].load());
}

TEST_F (SnapshotButtonA, TheDotAndOutlineShowWhetherTheSlotIsFilled)
{
    for (bool filled : { false, true })
    {
        button.filled = filled;
        const auto image = button.createComponentSnapshot (button.getLocalBounds());

        // The dot of diameter 5 centred at (w - 5.5, 5.5): filled sage, else a ring.
        const auto dotCentre = image.getPixelAt (34, 5);
        EXPECT_EQ (dotCentre == Theme::accentSage, filled);
        EXPECT_EQ (image.getPixelAt (10, 12), Theme::surface) << filled; // the face
    }
}
