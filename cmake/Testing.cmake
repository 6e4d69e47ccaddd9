include(GoogleTest)

# Registers the GoogleTest cases of TARGET with CTest, found when ctest runs
# (so sanitizer builds never run test binaries at build time), and gives them
# every label listed after LABELS. gtest_discover_tests splits a label list
# into separate arguments, so more than one label is set by a small script
# that runs on the discovered list.
function(mousecfg_discover_tests target)
  cmake_parse_arguments(T "" "" "LABELS" ${ARGN})
  list(LENGTH T_LABELS label_count)
  if(label_count LESS 2)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${T_LABELS}")
    return()
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_LIST ${target}_tests)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${script} "if(${target}_tests)\n  set_tests_properties(\${${target}_tests} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
