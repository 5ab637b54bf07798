# What the plug-in bundles get beyond JUCE's build: the LV2 Turtle corrected
# (tools/lv2/TurtleFix.h says what and why) and the licence in both bundles.

set(TENDRA_LICENCE_URI "https://spdx.org/licenses/GPL-3.0-or-later")

add_library(TendraTurtleFix STATIC tools/lv2/TurtleFix.cpp)
target_include_directories(TendraTurtleFix PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/tools/lv2")

add_executable(tendra-lv2-turtle tools/lv2/TurtleFixMain.cpp)
target_link_libraries(tendra-lv2-turtle PRIVATE TendraTurtleFix)
tendra_warn_target(TendraTurtleFix)
tendra_warn_target(tendra-lv2-turtle)

# Runs after JUCE's own post-build step, which writes the Turtle; a changed corrector
# links the bundle again, so that both steps run anew.
add_dependencies(TendraCore_LV2 tendra-lv2-turtle)
set_property(TARGET TendraCore_LV2 APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:tendra-lv2-turtle>")
add_custom_command(TARGET TendraCore_LV2 POST_BUILD
    COMMAND tendra-lv2-turtle "$<TARGET_FILE_DIR:TendraCore_LV2>" "${TENDRA_LV2_URI}" "${TENDRA_LICENCE_URI}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" "$<TARGET_FILE_DIR:TendraCore_LV2>/LICENSE"
    VERBATIM)

add_custom_command(TARGET TendraCore_VST3 POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:TendraCore_VST3>/../Resources"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" "$<TARGET_FILE_DIR:TendraCore_VST3>/../Resources/LICENSE"
    VERBATIM)
