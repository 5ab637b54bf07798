/*
 * Creates one component for each table row, in the table's order, and sorts it into the lists the
 * editor reads: modulated sliders, turned sliders and learnable controls. For each row the
 * constructor asks make for the component, and make also creates the attachment that binds it to
 * its parameter. The constructor then gives the component its ID, the parameter's name as its
 * title, and the tooltip, and adds it to the canvas, while ownership stays in controls. The
 * destructor clears the attachments explicitly before any member is destroyed.
 */
#include "editor/BoundControls.h"

#include "editor/ControlStyle.h"
#include "editor/ModulationReadout.h"
#include "editor/TypedNumberSlider.h"

using ControlTable::Kind;

BoundControls::BoundControls (juce::AudioProcessorValueTreeState& parameters, juce::Component& canvas) : tree (parameters)
{
    for (const auto& row : ControlTable::rows())
    {
        auto component = make (row);
        component->setComponentID (row.id);

        // Rows that have no parameter, such as captions and section titles, get no title here. A
        // parameter's name is cut to 64 characters.
        if (auto* parameter = tree.getParameter (row.id))
            component->setTitle (parameter->getName (64));

        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (component.get()); client != nullptr && row.tooltip.isNotEmpty())
        {
            client->setTooltip (row.tooltip);
            // The tooltip also becomes the component's help text, which accessibility clients
            // read.
            component->setHelpText (row.tooltip);
        }

        canvas.addAndMakeVisible (*component);
        // The canvas only shows the component; controls owns it for the whole life of this object.
        controls.push_back (std::move (component));
    }
}

BoundControls::~BoundControls()
{
    // The attachments listen to the controls: they go first.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
}

std::unique_ptr<juce::Component> BoundControls::make (const ControlTable::Row& row)
{
    switch (row.kind)
    {
        case Kind::knob:
        case Kind::slider:
        case Kind::stepper:
        {
            // The target is checked first, so any knob, slider or stepper row whose ID is a
            // modulation target becomes a ModulatedSlider, whatever its kind.
            const int target = ModulationReadout::targetOf (row.id);
            std::unique_ptr<juce::Slider> slider;

            if (target != TendraMod::none)
            {
                auto moved = std::make_unique<Learnable<ModulatedSlider>> (target);
                // The raw pointers are taken before ownership moves. They stay valid because the
                // object ends up owned by controls.
                modulatedSliders.push_back (moved.get());
                learnableControls.push_back (moved.get());
                slider = std::move (moved);
            }
            else if (row.kind == Kind::stepper)
            {
                // The channel box can be typed into: it reads numbers safely.
                auto box = std::make_unique<Learnable<TypedNumberSlider>>();
                learnableControls.push_back (box.get());
                slider = std::move (box);
            }
            else
            {
                auto knob = std::make_unique<Learnable<juce::Slider>>();
                learnableControls.push_back (knob.get());
                slider = std::move (knob);
            }

            ControlStyle::slider (*slider, row);
            // Steppers are left out of turnedSliders, so only knobs and sliders are listed there.
            if (row.kind != Kind::stepper)
                turnedSliders.push_back (slider.get());
            sliderAttachments.push_back (std::make_unique<SliderAttachment> (tree, row.id, *slider));
            return slider;
        }
        case Kind::selector:
        {
            auto box = std::make_unique<Learnable<juce::ComboBox>>();
            learnableControls.push_back (box.get());
            // Items are numbered from 1 to match the ComboBoxAttachment, which maps choice index i
            // to item ID i + 1. Without a choice parameter the box stays empty.
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (row.id)))
                box->addItemList (choice->choices, 1);
            // A justification with no flags means the row set none, and the box keeps its own
            // default.
            if (row.justification.getFlags() != 0)
                box->setJustificationType (row.justification);
            ControlStyle::selector (*box);
            box->setLookAndFeel (&selectorLook);
            comboAttachments.push_back (std::make_unique<ComboBoxAttachment> (tree, row.id, *box));
            return box;
        }
        case Kind::toggle:
        {
            auto toggle = std::make_unique<Learnable<juce::ToggleButton>> (row.text);
            learnableControls.push_back (toggle.get());
            ControlStyle::toggle (*toggle, row);
            buttonAttachments.push_back (std::make_unique<ButtonAttachment> (tree, row.id, *toggle));
            return toggle;
        }
        // Caption, section and widget rows all fall through to a styled label, with no attachment
        // and no entry in any list.
        case Kind::caption:
        case Kind::section:
        case Kind::widget:
            break;
    }

    auto label = std::make_unique<juce::Label>();
    ControlStyle::label (*label, row);
    return label;
}
