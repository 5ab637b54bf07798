# Tendra's own code compiles with -Wall -Wextra -Wshadow, so a new warning is noticed.
# JUCE's headers count as system headers (an -isystem for the same folder makes the
# compiler ignore the plain -I), so only Tendra's own lines are reported; JUCE's module
# sources, compiled inside the same targets, keep their own flags.
set(TENDRA_WARNINGS -Wall -Wextra -Wshadow)

# Marks JUCE's modules as system headers for target and everything that links it.
function(tendra_juce_as_system_headers target)
    target_include_directories(${target} SYSTEM PUBLIC "${JUCE_MODULES_DIR}")
endfunction()

# The warnings on the given source files of target (the target's own folder decides
# which file a relative path names).
function(tendra_warn_sources)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS ${TENDRA_WARNINGS})
endfunction()

# The warnings on every source of a target that compiles only Tendra's own code.
function(tendra_warn_target target)
    target_compile_options(${target} PRIVATE ${TENDRA_WARNINGS})
endfunction()
