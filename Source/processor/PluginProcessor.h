#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>
#include <random>

#include "dsp/FreqShifter.h"
#include "dsp/Glide.h"
#include "dsp/GrainCloud.h"
#include "dsp/MultiFilter.h"
#include "dsp/OnsetDetector.h"
#include "dsp/OutputStage.h"
#include "dsp/ReverbDelay.h"
#include "dsp/SwitchFade.h"
#include "field/FieldDisplay.h"
#include "field/FieldLookahead.h"
#include "field/NoteInjection.h"
#include "field/PaintedSpots.h"
#include "field/Rain.h"
#include "field/ReactionDiffusion.h"
#include "field/ReseedRequest.h"
#include "midi/MidiCcOutput.h"
#include "midi/MidiMappings.h"
#include "modulation/AppliedModulation.h"
#include "modulation/ModulationEngine.h"
#include "modulation/ScanPathStore.h"
#include "modulation/ScanPoint.h"
#include "modulation/ScanTables.h"
#include "presets/TendraPresets.h"
#include "processor/ParameterRamps.h"
#include "processor/PatchAction.h"
#include "processor/SnapshotExchange.h"
#include "processor/TransportStart.h"
#include "state/ParameterHandles.h"
#include "state/Patch.h"
#include "state/PatchHistory.h"

/** Tendra's audio processor: owns the parameter tree, the field and everything that
    runs on the audio thread. Other threads reach the audio thread only through the
    parameter tree, the crossings below (reseed, snapshots, field display, scan paths)
    and the atomic published values. */
class TendraAudioProcessor : public juce::AudioProcessor,
                             private juce::AudioProcessorParameter::Listener
{
public:
    TendraAudioProcessor();
    ~TendraAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    //==============================================================================
    const juce::String getName() const override { return "Tendra"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    /** How long the output can still sound after the input stops, from the current
        switches and settings with modulation at its worst (feedback, room size, grain
        size, the mixes and the filter's resonance at the top of their ranges, its
        cutoff at whichever end rings longer, where a source moves them), at the rate
        last prepared, at most 30 s; 0 when bypassed or with every ringing module off.
        Hosts read it when they start processing; nothing tells them of a change (see
        Tail.cpp). Any thread. */
    double getTailLengthSeconds() const override;

    /** The same at a given tempo and sample rate (for a render that tells its own). */
    double tailLengthSeconds (double bpm, double rate) const;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: the same frame as processBlock with the effect stages
        skipped, so the audio leaves unchanged while the field, the envelope and the
        control changes run on and incoming MIDI is consumed. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** A saved state read and decoded, not yet applied: nothing has changed yet. */
    struct DecodedState
    {
        juce::ValueTree parameters;
        std::optional<ScanPathStore::PathSet> paths;  // none: the state held no paths
        std::optional<SnapshotSet> snapshots;         // none: the state held no snapshots
        int seedNumber = 1;                           // the patch's seed (1 when the state held none)
        std::optional<MidiMap> mappings;              // none: the state held none (the user's defaults apply)
    };

    /** Reads a state block; nothing when it carries no state. Any non-audio thread. */
    static std::optional<DecodedState> decodeState (const void* data, int sizeInBytes);

    /** Applies a decoded state as setStateInformation does, as one step against saves. A
        user's load records its history step first with a PatchAction. */
    void applyState (DecodedState);

    /** Applies a user's preset: as applyState, but the learned controllers stay as they
        are, since a preset changes the sound, not the user's controller. */
    void applyUserPreset (DecodedState);

    //==============================================================================
    /** Sets a parameter from a plain value, clamped into its range, notifying the host
        inside a change gesture of its own, so hosts record it as automation. An
        identifier that names no parameter is ignored. */
    void setParam (const juce::String& id, float plainValue);

    /** One control tick: advances the field (or holds it while the morph is on), runs
        the modulation network, publishes the sums and the field picture. Audio thread
        only; processBlock calls it once per controlPeriod samples. */
    void stepAndModulate() noexcept;

    //==============================================================================
    // Scan paths, kept by the scan-path store: the message thread and a host's state
    // thread may call these at once; never the audio thread, which reads only the
    // tables the store publishes.
    using ScanPathSet = ScanPathStore::PathSet;

    /** Replaces scan path n (0..2) and rebuilds its table, as one step. */
    void setScanPath (int n, std::vector<ScanPoint> points) { scanPathStore.set (n, std::move (points)); }

    /** Replaces all three paths and rebuilds their tables, as one step. */
    void setScanPaths (ScanPathSet paths) { scanPathStore.setAll (std::move (paths)); }

    /** Empties scan path n (its dot stops and its value falls to 0). An index outside
        0..2 is ignored. */
    void clearScanPath (int n) { scanPathStore.set (n, {}); }

    /** A copy of scan path n; empty for an index outside 0..2. */
    std::vector<ScanPoint> getScanPath (int n) const { return scanPathStore.get (n); }

    /** A copy of all three paths. */
    ScanPathSet getScanPaths() const;

    /** The same into destination, reusing its storage (for repaints). */
    void copyScanPaths (ScanPathSet& destination) const { scanPathStore.copyTo (destination); }

    /** Scan path n in its text form ("x,y;x,y", four decimals). */
    juce::String scanPathToString (int n) const;

    /** Replaces scan path n by the points read from text and rebuilds its table. */
    void setScanPathFromString (int n, const juce::String& text);

    /** Asks the audio thread to re-seed the field at its next block with the next
        output of the randomizer generator. Message thread. */
    void requestReseed();

    /** Applies factory preset index (0-based): every parameter back to its default, the
        scan paths cleared, then the preset's values and paths. An index outside the
        bank is ignored. The field and the snapshots are left alone. Message thread. */
    void applyPreset (int index);
    void applyPreset (const TendraPresets::Preset& preset);

    /** Rolls a new patch: field region, effects, probe and scan routing, scan paths and
        a re-seed, keeping the locked sections (field, routing, effects, morph). The
        snapshots are never touched. Message thread; each call seeds its own generator
        unpredictably, or takes the one given (for tests). */
    void randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph);
    void randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph, juce::Random& random);

    //==============================================================================
    // The patch history (message thread). Steps are recorded before the user's actions:
    // each action of the editor's (RANDOM, presets, patterns, strokes, probe drags,
    // snapshots) and a state loaded in the standalone holds a PatchAction
    // (processor/PatchAction.h), and a control the user moves records one per gesture.
    // Hosts' automation and state loads record nothing.

    /** Steps back to the patch before the newest step, or forward again. Each parameter
        that changes is told to the host inside a gesture. False when there is no step. */
    bool undo();
    bool redo();

    const PatchHistory& getHistory() const noexcept { return history; }

    /** The patch as it is now (parameters, scan paths, snapshots). */
    Patch capturePatch() const;

    /** Sets the patch as an undo does: changed parameters inside gestures, the paths,
        and the snapshots handed to the audio thread. */
    void applyPatch (const Patch&);

    /** Samples per control tick at the prepared sample rate (60 ticks per second). */
    int getControlPeriod() const noexcept { return controlPeriod; }

    /** Whether the callbacks between control ticks compute the next tick's field
        iterations ahead, where ticks are at least four callbacks apart (on by default;
        the field and the audio are the same bit for bit either way). Off runs them all in
        the tick's own callback, the plain order tests compare against. Not while
        processing. */
    void setFieldWorkAhead (bool on) noexcept { fieldWorkAhead = on; lookahead.discard(); }

    /** The next tick's work ahead (for tests). */
    const FieldLookahead& fieldLookahead() const noexcept { return lookahead; }

    /** Control ticks run since construction (for the editor and tests). */
    uint32_t getTickCount() const noexcept { return tickCount.load (std::memory_order_relaxed); }

    double getHostBpm() const noexcept { return hostBpm.load (std::memory_order_relaxed); }

    /** How often "Restart on Play" has started everything again since construction (for
        tests). */
    uint32_t getRestartCount() const noexcept { return restartCount.load (std::memory_order_relaxed); }

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

private:
    ParameterHandles params; // cached by position; the audio thread's only way to parameters

public:
    /** The field; audio thread only once processing runs (tests may set it up before). */
    ReactionDiffusion field;

    /** Sources, target sums and their published values. */
    ModulationEngine modulation { params };

    /** What each target's stage took in the last block, for the editor's arcs. */
    AppliedModulation appliedModulation;

    /** The audio thread's view of the scan paths (published by the scan-path store). */
    ScanTables scanTables;

    // The effect chain, in processing order. Audio thread.
    MultiFilter filter;
    GrainCloud grains;
    FreqShifter shifter;
    ReverbDelay space;

    /** The stereo stage's values for the current block. */
    struct StereoSettings
    {
        float width = 1.0f; // 0..2
        float pan = 0.0f;   // -1..1
        float gain = 1.0f;  // "Volume", 0..2
    } stereo;

    /** Level-match gain, carried from block to block (1/8..8). */
    float autoGainLevel = 1.0f;

    /** Input envelope level, 0..1: the thirteenth source. Audio thread. */
    float envLevel = 0.0f;
    std::atomic<float> envLevelShared { 0.0f }; // the same, for the editor

    // Last note injection: position (field-normalised) and how many so far.
    std::atomic<float> injectX { 0.5f };
    std::atomic<float> injectY { 0.5f };
    std::atomic<int> injectCount { 0 };

    //==============================================================================
    // What crosses to and from the audio thread besides parameters and published values.

    /** A fresh start for the field at the next block (the Reseed button, the randomizer),
        and the patch's seed number a restart of playback starts the field from. */
    ReseedRequest reseed;

    /** Snapshot slots A and B: the buttons' requests, loaded snapshots waiting to be
        installed, the slots a save copies. */
    SnapshotExchange snapshots { field };

    /** The field picture the editor and the renderer show, published every tick. */
    FieldDisplay fieldDisplay;

    /** Spots the field view paints by hand, stamped at the top of the next block (not
        while the morph holds the field still). */
    PaintedSpots paintedSpots;

    /** The controllers the user taught the controls (MIDI learn), which move their
        parameters from the top of the block they arrive in, and the learning of a new
        one. A new instance starts with the user's default mappings. */
    MidiMappings midiMappings;

private:
    ScanPathStore scanPathStore { scanTables };

    /** Makes saving, loading, applying a preset and rolling a patch whole steps against
        each other, from whichever non-audio threads call them. Reentrant, since a host
        may ask for the state from inside a change it is told about; taken before the
        scan-path store's and the snapshot exchange's locks; never on the audio thread. */
    juce::CriticalSection stateLock;

    friend class QuietGestures;
    friend class PatchAction;

    // The fuzz targets run input after input on one processor (tests/support/FuzzProcessor.h)
    // and bring it back between inputs with the reset below; nothing else may call it.
    friend class FuzzProcessor;

    /** Everything back to exactly what the constructor left: parameters and their tree, the
        field, snapshots, scan paths, history, every stage and memory unprepared, the buses
        at their default layout and no rate or block size. Host calls never do this
        (prepareToPlay leaves the field alone); only the fuzz targets' harness does. */
    void resetForFuzzing();

    /** Records the patch as it is now as the step before an action named name. */
    void recordStep (const juce::String& name);

    PatchHistory history;
    std::atomic<int> quietGestures { 0 };
    int lastEditedParameter = -1;      // the control whose edit the newest step was
    juce::uint32 lastEditTime = 0;     // when it last moved, in milliseconds
    static constexpr juce::uint32 editMergeMilliseconds = 1000;

    void announceStoredSwitchesAndChoices();
    void resetParametersToDefaults();
    void clearScanPaths();
    bool readPlayHead() noexcept;
    void restartGenerativeState() noexcept;
    void restartField() noexcept;
    void startChainAtItsSettings() noexcept;
    void noteWhetherSilent (const juce::AudioBuffer<float>&) noexcept;
    void updateEnvelope (const juce::AudioBuffer<float>&) noexcept;
    void takeRequests() noexcept;
    void runFrame (juce::AudioBuffer<float>&, juce::MidiBuffer&, bool runStages);
    void startFrame (const juce::AudioBuffer<float>&, const juce::MidiBuffer& midiIn, int firstPosition, int endPosition) noexcept;
    void finishFrame (juce::AudioBuffer<float>&, juce::MidiBuffer& midiOut, int midiOutPosition, bool runStages) noexcept;
    void injectNotes (const juce::MidiBuffer&, int firstPosition, int endPosition) noexcept;
    void followControllers (const juce::MidiBuffer&, int firstPosition, int endPosition) noexcept;
    void followController (int parameterIndex, int value) noexcept;
    MidiCcOutput::Settings ccOutputSettings() const noexcept;
    void prepareControllerItems();
    void paintHandSpots() noexcept;
    void paintAudioOnsets (const juce::AudioBuffer<float>&) noexcept;
    void letItRain() noexcept;

    /** Paints a spot as a note does (a cone sized by "reactAmount") and moves the ripple
        the field view draws. */
    void stir (NoteInjection::Spot) noexcept;
    void runControlTicks (int numSamples) noexcept;
    void sendControlChanges (juce::MidiBuffer&, int samplePosition) noexcept;
    void smoothModulation() noexcept;
    void publishAppliedModulation() noexcept;
    float modulated (int parameterIndex, int slot) const noexcept;
    void runEffects (juce::AudioBuffer<float>&) noexcept;
    void finishOutput (juce::AudioBuffer<float>&, float inputLevel) noexcept;
    void advanceField() noexcept;
    void workAheadOfTick (int numSamples) noexcept;
    void jumpFadesToSwitches (bool effectsOn) noexcept;
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    double sampleRate = 48000.0;
    std::atomic<double> preparedRate { 48000.0 }; // sampleRate, for the tail a host may ask for on any thread
    std::atomic<double> hostBpm { 120.0 };

    // "Restart on Play": when the transport starts, and whether the block before it left
    // the output silent (measured only while a start can come).
    TransportStart transport;
    bool lastBlockSilent = true;
    std::atomic<uint32_t> restartCount { 0 };

    int controlPeriod = 800;
    int controlCounter = 0;
    std::atomic<uint32_t> tickCount { 0 };

    // The field stirred by the input's onsets ("Audio Paints") and by rain.
    OnsetDetector onsetDetector;
    bool audioPaints = false; // whether the detector listened in the last block
    Rain rain;

    // The next tick's field iterations, computed in the callbacks before it.
    FieldLookahead lookahead;
    bool fieldWorkAhead = true;

    juce::AudioBuffer<float> dryBuffer;
    std::array<float, TendraMod::numTargets> modSmoothed {}; // per-block smoothed target sums

    // Nothing the user changes may click: continuous parameters ramp, switches fade,
    // gains glide across the block (ARCHITECTURE.md, "Smoothing").
    ParameterRamps ramps { params };
    enum Module { filterModule, grainModule, shiftModule, spaceModule, stereoModule, numModules };
    std::array<SwitchFade, numModules> moduleFades;
    SwitchFade effectsFade;    // 1 while the effects sound: the Bypass parameter and the host's bypass
    SwitchFade levelMatchFade; // Auto Gain
    Glide mixGlide, outputGainGlide, levelMatchGlide;
    OutputStage::StereoGains stereoGainsBefore; // the stereo stage's factors at the end of the last block
    bool stereoRestarts = true;
    bool switchesJump = true;              // the first block after prepareToPlay starts every fade at its switch
    juce::AudioBuffer<float> stageInput;   // a module's input while its switch fades
    MidiCcOutput ccOutput;

    /** Per parameter, the items a control change chooses among: 0 for a continuous
        parameter, 2 for a switch, the choices or whole numbers of the others. */
    std::array<std::uint8_t, ParamIndex::count> controllerItems {};

    /** Control changes of a block longer than the prepared size, gathered chunk by chunk
        (room for 16 chunks is reserved in prepareToPlay). */
    juce::MidiBuffer chunkMidiOut;

    // Source of new field seeds for the Reseed button and the randomizer (message thread).
    std::mt19937 randomizer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraAudioProcessor)
};
