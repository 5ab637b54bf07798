#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <set>
#include <string>
#include <vector>

/** Records what a host hears of parameter changes: gesture begins and ends and value
    changes, in order, and checks that every change lies inside a gesture of its own
    parameter. Attach with processor.addListener. */
struct GestureRecorder : juce::AudioProcessorListener
{
    enum class Type { begin, change, end };

    struct Event
    {
        Type type;
        int index;
    };

    std::vector<Event> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ({ Type::change, index }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ Type::begin, index }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ Type::end, index }); }

    /** Empty when every change is inside an open gesture of its parameter, no gesture
        is opened twice or closed unopened, and all are closed at the end; otherwise
        the first fault. */
    std::string fault() const
    {
        std::set<int> open;

        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& e = events[i];
            const auto where = " (event " + std::to_string (i) + ", parameter " + std::to_string (e.index) + ")";

            if (e.type == Type::begin && ! open.insert (e.index).second)
                return "gesture opened twice" + where;
            if (e.type == Type::end && open.erase (e.index) == 0)
                return "gesture closed without being opened" + where;
            if (e.type == Type::change && open.count (e.index) == 0)
                return "change outside a gesture" + where;
        }

        return open.empty() ? std::string() : "gesture left open on parameter " + std::to_string (*open.begin());
    }

    /** Indices of the parameters whose value changed. */
    std::set<int> changed() const
    {
        std::set<int> result;
        for (const auto& e : events)
            if (e.type == Type::change)
                result.insert (e.index);
        return result;
    }
};

/** Attaches a recorder to a processor for the scope's length. */
struct ScopedGestureRecorder : GestureRecorder
{
    explicit ScopedGestureRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ScopedGestureRecorder() override { processor.removeListener (this); }

    juce::AudioProcessor& processor;
};
