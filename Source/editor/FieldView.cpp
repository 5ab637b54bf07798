/*
 * Shows the field and turns mouse input into edits of it. A 33 ms timer turns new note injections
 * into ripples, recolours the field picture from the processor's display, passes the cells to the
 * stillness tracker and the hint, and repaints. A press picks one mode in this order: the brush
 * with Shift or the right button, which pushes spots unless the morph holds the field; the stroke
 * of an armed scan, which replaces that scan's path on release; otherwise a drag of the nearest
 * probe within reach, inside host gestures and one PatchAction. updateCursor works out the Pointer
 * state and the hovered probe after each event.
 */
#include "editor/FieldView.h"

#include "editor/FieldColourMap.h"
#include "field/NoteInjection.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <algorithm>

namespace
{
constexpr float minStrokeStepSquared = 0.0004f; // a stroke point is kept 0.02 of the field from the last

// NaN fails the > test and becomes 0; anything above 1 becomes 1.
float clamp01 (float value) { return value > 0.0f ? juce::jmin (1.0f, value) : 0.0f; }

// A missing parameter reads as 0, so its coordinate draws at the view's left or top edge.
float plain (const std::atomic<float>* value) { return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f; }
}

FieldView::FieldView (TendraAudioProcessor& p) : processor (p), hint ([&p] { p.requestReseed(); })
{
    auto& tree = processor.apvts;

    for (int i = 0; i < TendraMod::numProbes; ++i)
    {
        auto& params = probeParams[(size_t) i];
        params.x = tree.getParameter (ParamId::probeX (i));
        params.y = tree.getParameter (ParamId::probeY (i));
        params.plainX = tree.getRawParameterValue (ParamId::probeX (i));
        params.plainY = tree.getRawParameterValue (ParamId::probeY (i));
    }

    for (int e = 0; e < TendraMod::numEdges; ++e)
    {
        edgeParams[(size_t) e].conn = tree.getRawParameterValue (ParamId::edgeConn (e));
        edgeParams[(size_t) e].bend = tree.getRawParameterValue (ParamId::edgeBend (e));
    }

    proxPair = tree.getRawParameterValue (ParamId::proxPair);
    morphOn = tree.getRawParameterValue (ParamId::morphEnable);
    reactAmount = tree.getRawParameterValue (ParamId::reactAmount);
    // One slot more than the cap, because timerCallback pushes before it trims, so the vector
    // never reallocates.
    ripples.reserve ((size_t) maxRipples + 1);
    addChildComponent (hint);

    startTimer (33);
}

FieldView::~FieldView()
{
    // The timer stops first so that no tick runs while the view is being destroyed.
    stopTimer();
    endProbeDrag(); // a host must never be left inside a gesture
}

//==============================================================================
juce::Point<float> FieldView::probePos (int i) const
{
    if (i < 0 || i >= TendraMod::numProbes)
        return {};

    const auto& params = probeParams[(size_t) i];
    // The raw values are used as fractions of the view's width and height.
    return { (float) getWidth() * plain (params.plainX), (float) getHeight() * plain (params.plainY) };
}

void FieldView::moveProbe (int i, juce::Point<float> pos)
{
    if (i < 0 || i >= TendraMod::numProbes)
        return;

    const auto target = toField (pos);
    const auto& params = probeParams[(size_t) i];

    // convertTo0to1 maps the 0..1 field coordinate into the parameter's normalised range before
    // the host is told.
    if (params.x != nullptr)
        params.x->setValueNotifyingHost (params.x->convertTo0to1 (target.x));

    if (params.y != nullptr)
        params.y->setValueNotifyingHost (params.y->convertTo0to1 (target.y));
}

ScanPoint FieldView::toField (juce::Point<float> pos) const
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // A view of zero width or height maps every point to 0 instead of dividing by zero.
    return { w > 0.0f ? clamp01 (pos.x / w) : 0.0f, h > 0.0f ? clamp01 (pos.y / h) : 0.0f };
}

juce::Point<float> FieldView::toView (ScanPoint point) const
{
    return { (float) getWidth() * point.x, (float) getHeight() * point.y };
}

juce::Point<float> FieldView::scanDot (int k) const
{
    const auto& modulation = processor.modulation;
    return toView ({ modulation.scanDotX[(size_t) k].load (std::memory_order_relaxed),
                     modulation.scanDotY[(size_t) k].load (std::memory_order_relaxed) });
}

int FieldView::probeAt (juce::Point<float> pos) const
{
    int hit = -1;
    // Starting from the squared radius means a probe exactly 18 px away is not hit.
    float best = probeHitRadius * probeHitRadius;

    for (int i = 0; i < TendraMod::numProbes; ++i)
    {
        const float d2 = pos.getDistanceSquaredFrom (probePos (i));

        if (d2 < best) // strictly closer: a tie keeps the lower index
        {
            best = d2;
            hit = i;
        }
    }

    return hit;
}

void FieldView::armScan (int k)
{
    // Example: with numScans of 3, armScan (5) arms 2 and armScan (-1) arms 0.
    armedScan = juce::jlimit (0, TendraMod::numScans - 1, k);
    pointer = Pointer::drawing;
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    repaint();

    if (onArmedScanChanged != nullptr)
        onArmedScanChanged (armedScan);
}

void FieldView::disarm()
{
    armedScan = -1;
    stroke.clear();
    pointer = Pointer::normal;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();

    if (onArmedScanChanged != nullptr)
        onArmedScanChanged (armedScan);
}

//==============================================================================
void FieldView::timerCallback()
{
    // Only the latest injection since the last tick gets a ripple: the count is compared, not counted.
    const int count = processor.injectCount.load();

    if (count != lastInjectCount)
    {
        lastInjectCount = count;
        // The position is read after the count, so it belongs to whichever injection was published
        // last at that moment.
        ripples.push_back ({ processor.injectX.load(), processor.injectY.load(), 0.0f });

        // Past the cap the oldest ripple is dropped first.
        if ((int) ripples.size() > maxRipples)
            ripples.erase (ripples.begin());
    }

    for (auto& ripple : ripples)
        ripple.age += 1.0f;

    // A ripple is at age 1 after its first tick and is removed when its age reaches 17, so it is
    // drawn for 16 ticks.
    ripples.erase (std::remove_if (ripples.begin(), ripples.end(), [] (const Ripple& r) { return r.age > rippleLifetime; }),
                   ripples.end());

    // A grid of no size or a short copy leaves the last picture on screen.
    if (FieldColourMap::fillImage (fieldImage, processor.fieldDisplay, fieldCopy))
        ++fieldImageVersion;

    // Stillness reads fieldCopy, the cells fillImage copied out of the display, with the morph's
    // hold and the current millisecond counter.
    hint.follow (stillness.update (fieldCopy, fieldIsHeld(), juce::Time::getMillisecondCounter()));
    // Placement comes after follow, because follow can change the message, and with it the ideal
    // size, and can make the hint visible.
    placeHint();
    repaint();
}

bool FieldView::fieldIsHeld() const noexcept
{
    return plain (morphOn) > 0.5f;
}

void FieldView::resized()
{
    placeHint();
}

// Along the bottom, else the top, else further in: wherever it covers no probe or its label.
void FieldView::placeHint()
{
    // A hidden hint keeps its old bounds; it is placed again on the first tick it becomes visible.
    if (! hint.isVisible())
        return;

    const auto size = hint.idealBounds();
    // The width is capped so that at least 8 px stay free on each side.
    const int width = juce::jmin (size.getWidth(), getWidth() - 16);
    const int x = (getWidth() - width) / 2;
    // Rows are tried in order: bottom with an 8 px margin, top, centre, upper quarter, then ending
    // at three quarters down.
    const int rows[] { getHeight() - size.getHeight() - 8, 8, getHeight() / 2 - size.getHeight() / 2,
                       getHeight() / 4, getHeight() * 3 / 4 - size.getHeight() };

    for (const int y : rows)
    {
        const juce::Rectangle<float> band ((float) x, (float) y, (float) width, (float) size.getHeight());
        bool clear = true;

        for (int i = 0; i < TendraMod::numProbes && clear; ++i)
        {
            const auto centre = probePos (i);
            // Each probe's ring is a 26 px square on its centre and its label a 22 x 14 box up and
            // to its right; a band must miss both, for every probe.
            const auto ring = juce::Rectangle<float> (26.0f, 26.0f).withCentre (centre);
            const juce::Rectangle<float> label { centre.x + 9.0f, centre.y - 18.0f, 22.0f, 14.0f };
            clear = ! band.intersects (ring) && ! band.intersects (label);
        }

        if (clear)
        {
            hint.setBounds (band.toNearestInt());
            return;
        }
    }

    hint.setBounds ({}); // nowhere free: better no line than a covered probe
}

juce::String FieldView::getTooltip()
{
    if (pointer == Pointer::frozen)
        return "The morph holds the field still: painting does nothing until the morph is off.";

    return {};
}

void FieldView::paintSpot (ScanPoint at)
{
    processor.paintedSpots.push (at.x, at.y); // a stroke faster than the blocks loses spots
}

//==============================================================================
//==============================================================================
void FieldView::mouseMove (const juce::MouseEvent& event)
{
    updateCursor (event.position, event.mods);
}

void FieldView::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // Pressing or releasing Shift over the view switches the brush cursor on or off without any
    // mouse move.
    if (isMouseOver())
        updateCursor (getMouseXYRelative().toFloat(), mods);
}

// A press with the right button or Shift paints where it lands, even on a probe, and
// neither grabs a probe nor draws a scan; what it paints is the field's alone, so it
// records no step of the patch history.
void FieldView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isShiftDown() || event.mods.isRightButtonDown())
    {
        endProbeDrag();
        brushPress = true;
        // brushPress is set even over a held field, so the release is still taken by the brush
        // branch; only painting depends on the hold.
        painting = ! fieldIsHeld();

        if (painting)
            brush.start (toField (event.position), [this] (ScanPoint at) { paintSpot (at); });

        updateCursor (event.position, event.mods);
        return;
    }

    if (armedScan >= 0)
    {
        // A new press with a scan armed replaces any stroke still on show.
        stroke.clear();
        stroke.push_back (toField (event.position));
        repaint();
        return;
    }

    // Any leftover drag is ended before a new grab, so host gestures never nest.
    endProbeDrag();
    dragProbe = probeAt (event.position);

    if (dragProbe >= 0)
    {
        // One step of the patch history for the whole drag, press to release.
        dragStep = std::make_unique<PatchAction> (processor, "Move Probe " + juce::String (dragProbe + 1));

        // Hosts record automation inside a gesture; both coordinates move together.
        const auto& params = probeParams[(size_t) dragProbe];

        for (auto* parameter : { params.x, params.y })
            if (parameter != nullptr)
                parameter->beginChangeGesture();

        moveProbe (dragProbe, event.position); // the probe jumps to the pointer
    }

    updateCursor (event.position, event.mods);
}

void FieldView::mouseDrag (const juce::MouseEvent& event)
{
    if (painting)
    {
        // The brush is given the radius a note injection has at the current react amount.
        brush.moveTo (toField (event.position), (float) NoteInjection::radius (plain (reactAmount)),
                      [this] (ScanPoint at) { paintSpot (at); });
        return;
    }

    if (armedScan >= 0)
    {
        const auto q = toField (event.position);

        if (! stroke.empty())
        {
            const float dx = q.x - stroke.back().x;
            const float dy = q.y - stroke.back().y;

            // Example: a move of 0.01 in both x and y has squared length 0.0002, below 0.0004, so
            // the point is dropped but the view still repaints.
            if (dx * dx + dy * dy < minStrokeStepSquared)
            {
                repaint();
                return;
            }
        }

        stroke.push_back (q);
        repaint();
        return;
    }

    // With no probe grabbed the drag does nothing.
    if (dragProbe >= 0)
        moveProbe (dragProbe, event.position);
}

void FieldView::mouseUp (const juce::MouseEvent& event)
{
    // exchange clears brushPress and reports whether this release ends a brush press; if so,
    // probes and strokes are left alone.
    if (std::exchange (brushPress, false))
    {
        painting = false;
        updateCursor (event.position, event.mods);
        return;
    }

    // Also when the panel armed a scan in the middle of a drag: the gesture must end.
    endProbeDrag();

    // A stroke of one point (a click, or a pointer that never left the first spot) changes nothing.
    if (armedScan >= 0 && stroke.size() >= 2)
    {
        const PatchAction step (processor, "Draw Scan " + juce::String (armedScan + 1));
        // The stroke is kept on show after it becomes the scan's path.
        processor.setScanPath (armedScan, stroke);
        repaint();
    }

    updateCursor (event.position, event.mods);
}

void FieldView::endProbeDrag()
{
    if (dragProbe < 0)
        return;

    const auto& params = probeParams[(size_t) dragProbe];

    // The gestures end before dragStep is released, so all the drag's parameter writes fall within
    // that step.
    for (auto* parameter : { params.x, params.y })
        if (parameter != nullptr)
            parameter->endChangeGesture();

    dragStep.reset();
    dragProbe = -1;
}

void FieldView::mouseExit (const juce::MouseEvent&)
{
    // After the mouse leaves, a probe still being dragged stays hovered; otherwise hover clears to
    // -1.
    updateHover (dragProbe);
}

void FieldView::updateHover (int probe)
{
    // The callback fires only when the hovered probe actually changes.
    if (probe == hoveredProbe)
        return;

    hoveredProbe = probe;

    if (onProbeHover != nullptr)
        onProbeHover (probe);
}

void FieldView::updateCursor (juce::Point<float> pos, juce::ModifierKeys mods)
{
    // A paint drag stays a brush even if Shift is let go mid-drag, because painting stays true
    // until release.
    const bool brushing = painting || mods.isShiftDown() || mods.isRightButtonDown();
    // Hover goes first to the dragged probe, is none while drawing or brushing, and otherwise is
    // the probe under the pointer.
    updateHover (dragProbe >= 0 ? dragProbe : (armedScan >= 0 || brushing ? -1 : probeAt (pos)));

    // The order of these tests sets precedence: brush, then drawing, then dragging, then hovering
    // over a probe.
    if (brushing)
        pointer = fieldIsHeld() ? Pointer::frozen : Pointer::painting;
    else if (armedScan >= 0)
        pointer = Pointer::drawing;
    else if (dragProbe >= 0)
        pointer = Pointer::draggingProbe;
    else if (probeAt (pos) >= 0)
        pointer = Pointer::overProbe;
    else
        pointer = Pointer::normal;

    switch (pointer)
    {
        case Pointer::painting:      setMouseCursor (BrushStroke::cursor (true)); break;
        case Pointer::frozen:        setMouseCursor (BrushStroke::cursor (false)); break;
        case Pointer::drawing:       setMouseCursor (juce::MouseCursor::CrosshairCursor); break;
        case Pointer::draggingProbe: setMouseCursor (juce::MouseCursor::DraggingHandCursor); break;
        case Pointer::overProbe:     setMouseCursor (juce::MouseCursor::PointingHandCursor); break;
        case Pointer::normal:        setMouseCursor (juce::MouseCursor::NormalCursor); break;
    }
}
