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

juce_add_binary_data(TendraBinaryData
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES
        "${PROJECT_SOURCE_DIR}/Resources/ostrand_icon.png"
        ${tendra_fonts})

# Linked into the VST3 and LV2 shared objects.
set_target_properties(TendraBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(TendraCore PRIVATE TendraBinaryData)
