# brindora_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI])
# Declares one QtTest executable and registers it with CTest. Every test runs on Qt's
# offscreen platform with a 1280 x 1024 screen at 96 dpi, so screens designed for
# 1016 x 713 fit, and never sees the real home folder.
function(brindora_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE brindora_test_support Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(_screen "${PROJECT_SOURCE_DIR}/tests/support/offscreen.json")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen:configfile=${_screen};HOME=${CMAKE_BINARY_DIR}/test-home;LC_ALL=C.UTF-8")
endfunction()
