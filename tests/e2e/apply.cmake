# test_e2e_apply: `mousectl apply` run as a process in a scratch program folder
# whose Torvane.so is the simulated mouse; no display needed. Its transcript
# must be the golden one of the same description and profile.
add_executable(test_e2e_apply ${CMAKE_CURRENT_LIST_DIR}/apply_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/../core/device/golden_transcript.cpp)
set_target_properties(test_e2e_apply PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_include_directories(test_e2e_apply PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../core/device)
target_link_libraries(test_e2e_apply PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(test_e2e_apply PRIVATE
  MOUSECTL_PROGRAM="$<TARGET_FILE:mousectl>"
  MOUSECFG_VIRTUAL_MOUSE="$<TARGET_FILE:VirtualMouse>"
  MOUSECFG_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden")
add_dependencies(test_e2e_apply mousectl VirtualMouse)
mousecfg_warnings(test_e2e_apply)
mousecfg_discover_tests(test_e2e_apply LABELS e2e)
