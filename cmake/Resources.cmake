# Binary data compiled into TendraCore: the header icon (Resources/) and the header
# typeface, Lato (SIL Open Font Licence), taken from Debian's fonts-lato at build time
# so the header looks the same on every machine. The font files are not committed.
set(tendra_font_dir "/usr/share/fonts/truetype/lato")
set(tendra_fonts "${tendra_font_dir}/Lato-Bold.ttf" "${tendra_font_dir}/Lato-Regular.ttf")

foreach(font ${tendra_fonts})
    if(NOT EXISTS "${font}")
        message(FATAL_ERROR "missing ${font}: install the Debian package fonts-lato (scripts/setup.sh does)")
    endif()
endforeach()

# What juce_add_binary_data does, except that the data is written again only when an
# input file or the list of inputs changes. JUCE's function rewrites its list of inputs
# at every CMake run, so every re-run regenerated the data and linked everything again,
# and it did not notice a changed icon.
set(tendra_binary_inputs "${PROJECT_SOURCE_DIR}/Resources/ostrand_icon.png" ${tendra_fonts})
set(tendra_binary_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_TendraBinaryData/JuceLibraryCode")
set(tendra_binary_list "${tendra_binary_dir}/input_file_list")
set(tendra_binary_sources)
set(tendra_binary_index 0)

foreach(input ${tendra_binary_inputs})
    math(EXPR tendra_binary_index "${tendra_binary_index} + 1")
    list(APPEND tendra_binary_sources "${tendra_binary_dir}/BinaryData${tendra_binary_index}.cpp")
endforeach()

list(JOIN tendra_binary_inputs "\n" tendra_binary_list_text)
file(CONFIGURE OUTPUT "${tendra_binary_list}" CONTENT "${tendra_binary_list_text}\n" @ONLY) # written only when it differs

add_custom_command(OUTPUT ${tendra_binary_sources} "${tendra_binary_dir}/BinaryData.h"
    COMMAND juce::juceaide binarydata BinaryData BinaryData.h "${tendra_binary_dir}" "${tendra_binary_list}"
    DEPENDS "${tendra_binary_list}" ${tendra_binary_inputs}
    COMMENT "Compiling the header icon and typeface into BinaryData"
    VERBATIM)

add_library(TendraBinaryData STATIC ${tendra_binary_sources} "${tendra_binary_dir}/BinaryData.h")
target_include_directories(TendraBinaryData INTERFACE "${tendra_binary_dir}")
target_compile_definitions(TendraBinaryData INTERFACE JUCE_TARGET_HAS_BINARY_DATA=1)
target_compile_features(TendraBinaryData PRIVATE cxx_std_17)

# Linked into the VST3 and LV2 shared objects.
set_target_properties(TendraBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(TendraCore PRIVATE TendraBinaryData)
