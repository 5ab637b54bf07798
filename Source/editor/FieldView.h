#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <functional>
#include <vector>

#include "editor/BrushStroke.h"
#include "editor/FieldHint.h"
#include "editor/FieldStillness.h"
#include "modulation/ScanPoint.h"
#include "modulation/TendraMod.h"
#include "processor/PatchAction.h"

class TendraAudioProcessor;

/** The living field with its probes, edges, scan paths, dots and note ripples; probes
    are dragged and, while a scan is armed, its path is drawn with the mouse. A drag with
    the right button or with Shift held paints spots into the field instead (not while the
    morph holds it still), and a quiet line invites the user to wake a field at rest.

    Message thread only. Everything it shows it reads from the processor: the field
    picture through its display crossing, parameters and published values as atomics,
    the scan paths as a copy taken from their store. */
class FieldView : public juce::Component,
                  public juce::TooltipClient,
                  private juce::Timer
{
public:
    explicit FieldView (TendraAudioProcessor&);
    ~FieldView() override;

    /** A note injection's mark, drawn for 16 ticks after it appeared. */
    struct Ripple
    {
        float x = 0.0f, y = 0.0f; // field-normalised position
        float age = 0.0f;         // timer ticks since it appeared
    };

    static constexpr int maxRipples = 16;
    static constexpr float rippleLifetime = 16.0f;  // ticks
    static constexpr float probeHitRadius = 18.0f;  // pixels; a press must be strictly closer

    /** Probe i's place in the view's own pixels (from its p{i}x, p{i}y parameters). */
    juce::Point<float> probePos (int i) const;

    /** Moves probe i to a point in the view, pinned to the field's edges. */
    void moveProbe (int i, juce::Point<float> pos);

    /** One frame: ripples in and ageing, the field picture copied and coloured, a repaint.
        The timer calls it every 33 ms. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;

    /** What the pointer says it will do. */
    enum class Pointer
    {
        normal,
        overProbe,
        draggingProbe,
        drawing,  // a scan is armed
        painting, // the brush: Shift held or a painting drag
        frozen    // the brush where painting does nothing: the morph holds the field
    };

    Pointer getPointer() const noexcept { return pointer; }

    /** Says why painting does nothing while the brush is over a field the morph holds. */
    juce::String getTooltip() override;

    /** The line over a field at rest. */
    const FieldHint& getHint() const noexcept { return hint; }

    /** Called with the probe under the mouse (or being dragged) when it changes; -1 when none. */
    std::function<void (int)> onProbeHover;
    int getHoveredProbe() const noexcept { return hoveredProbe; }

    /** Arms scan k for drawing (an index outside 0..2 arms the nearest): a press then
        starts a stroke, and a release with two points or more replaces that scan's
        path. A stroke on show stays and takes the new scan's colour. */
    void armScan (int k);

    /** Stops drawing: the stroke on show goes and a press grabs probes again. */
    void disarm();

    /** The scan armed for drawing, -1 for none. The view is the only record of it. */
    int getArmedScan() const noexcept { return armedScan; }

    /** Called with the armed scan (-1 for none) whenever it is armed or disarmed. */
    std::function<void (int)> onArmedScanChanged;

    /** The stroke drawn or being drawn, in field-normalised coordinates. */
    const std::vector<ScanPoint>& getStroke() const noexcept { return stroke; }

    const std::vector<Ripple>& getRipples() const noexcept { return ripples; }
    int getDraggedProbe() const noexcept { return dragProbe; }
    const juce::Image& getFieldImage() const noexcept { return fieldImage; }

private:
    /** The probe strictly within the hit radius of a point, the nearest one, the lower
        index on a tie; -1 for none. */
    int probeAt (juce::Point<float> pos) const;

    ScanPoint toField (juce::Point<float> pos) const;
    juce::Point<float> toView (ScanPoint point) const;
    juce::Point<float> scanDot (int k) const;

    void endProbeDrag();
    void updateCursor (juce::Point<float> pos, juce::ModifierKeys);
    bool fieldIsHeld() const noexcept;
    void paintSpot (ScanPoint);
    void placeHint();
    void updateHover (int probe);

    void paintField (juce::Graphics&);
    void paintEdges (juce::Graphics&) const;
    void paintScans (juce::Graphics&) const;
    void paintProximity (juce::Graphics&) const;
    void paintRipples (juce::Graphics&) const;
    void paintProbes (juce::Graphics&) const;
    void strokePoints (juce::Graphics&, const std::vector<ScanPoint>&, juce::Colour, float alpha) const;

    TendraAudioProcessor& processor;
    juce::Image fieldImage;
    std::vector<float> fieldCopy;

    // fieldImage stretched to the pixels it is shown at, redone once per new picture or size.
    juce::Image shownField;
    int fieldImageVersion = 0, shownFieldVersion = -1;
    int dragProbe = -1;
    std::unique_ptr<PatchAction> dragStep;
    int hoveredProbe = -1;
    int armedScan = -1;
    std::vector<ScanPoint> stroke;
    std::vector<Ripple> ripples;
    int lastInjectCount = 0;

    // Parameters looked up once; any may be missing, and then is skipped.
    struct ProbeParameters
    {
        juce::RangedAudioParameter* x = nullptr; // written by drags, with gestures
        juce::RangedAudioParameter* y = nullptr;
        std::atomic<float>* plainX = nullptr;    // read for drawing
        std::atomic<float>* plainY = nullptr;
    };
    struct EdgeParameters
    {
        std::atomic<float>* conn = nullptr;
        std::atomic<float>* bend = nullptr;
    };
    std::array<ProbeParameters, TendraMod::numProbes> probeParams;
    std::array<EdgeParameters, TendraMod::numEdges> edgeParams;
    std::atomic<float>* proxPair = nullptr;
    std::atomic<float>* morphOn = nullptr;
    std::atomic<float>* reactAmount = nullptr;

    // Painting by hand, and the field's rest.
    Pointer pointer = Pointer::normal;
    bool brushPress = false; // from a right or Shift press to its release
    bool painting = false;   // ... and the field is free to paint
    BrushStroke brush;
    FieldStillness stillness;
    FieldHint hint;

    // The paths as the current paint sees them; the storage is reused from frame to frame.
    std::array<std::vector<ScanPoint>, TendraMod::numScans> paths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldView)
};
