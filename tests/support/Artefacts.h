#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

/** Writes a rendered picture as a PNG into the build's artefact folder, for people to
    look at; a test fails if it cannot. */
inline void keepArtefact (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (TENDRA_ARTEFACT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
