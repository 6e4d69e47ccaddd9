# test_core_download: the settings download against the fake plug-in of
# test_core_device (shared, not copied) and, for the golden transcripts,
# against the simulated mouse. The worker's threaded tests also run under the
# `tsan` label.
target_sources(test_core_download PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../device/fake_device.cpp)
target_include_directories(test_core_download PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../device)
target_compile_definitions(test_core_download PRIVATE
  MOUSECFG_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden")
add_dependencies(test_core_download VirtualMouse)
target_compile_definitions(test_core_download PRIVATE
  MOUSECFG_VIRTUAL_MOUSE="$<TARGET_FILE:VirtualMouse>")

add_test(NAME core_download_threads COMMAND test_core_download --gtest_filter=*Threads*)
set_tests_properties(core_download_threads PROPERTIES LABELS "tsan")
