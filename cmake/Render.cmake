# tendra-render, the offline renderer: its logic is the TendraRender library (tests link
# it too), the program is tools/render/main.cpp.

file(GLOB tendra_render_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tools/render/*.cpp")
list(FILTER tendra_render_sources EXCLUDE REGEX "/main\\.cpp$")

add_library(TendraRender STATIC ${tendra_render_sources})
target_include_directories(TendraRender PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/tools/render")
tendra_link_core(TendraRender)
tendra_warn_target(TendraRender)

add_executable(tendra-render tools/render/main.cpp)
target_link_libraries(tendra-render PRIVATE TendraRender)
tendra_link_core(tendra-render)
tendra_warn_target(tendra-render)

# tendra-window-pictures: the window page by page with a still field, for comparing two
# builds of the editor pixel for pixel.
add_executable(tendra-window-pictures tools/pictures/main.cpp)
tendra_link_core(tendra-window-pictures)
tendra_warn_target(tendra-window-pictures)
