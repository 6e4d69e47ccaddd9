# test_core_device: the device link, the settings download and the worker
# against the fake plug-in (fake_device.cpp), test-only plug-ins for the
# binding tests, and the simulated mouse for the link tests and the golden
# transcripts. Its threaded tests (and those against the simulated mouse,
# whose monitor and control threads call back) also run under `tsan`.
set(stub_plugin_dir ${CMAKE_BINARY_DIR}/tests/stub-plugins)
foreach(flavour Complete MissingExport WrongVersion)
  add_library(StubPlugin${flavour} MODULE ${CMAKE_CURRENT_LIST_DIR}/plugins/stub_plugin.c)
  set_target_properties(StubPlugin${flavour} PROPERTIES
    PREFIX "" OUTPUT_NAME ${flavour} LIBRARY_OUTPUT_DIRECTORY ${stub_plugin_dir})
  target_include_directories(StubPlugin${flavour} PRIVATE ${CMAKE_SOURCE_DIR}/src/core)
  mousecfg_warnings(StubPlugin${flavour})
  add_dependencies(test_core_device StubPlugin${flavour})
endforeach()
target_compile_definitions(StubPluginMissingExport PRIVATE STUB_OMIT_SET_FEATURE)
target_compile_definitions(StubPluginWrongVersion PRIVATE STUB_ABI_VERSION=99)
target_compile_definitions(test_core_device PRIVATE MOUSECFG_STUB_PLUGIN_DIR="${stub_plugin_dir}"
  MOUSECFG_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden")

add_dependencies(test_core_device VirtualMouse)
target_compile_definitions(test_core_device PRIVATE
  MOUSECFG_VIRTUAL_MOUSE="$<TARGET_FILE:VirtualMouse>")

add_test(NAME core_device_threads
         COMMAND test_core_device --gtest_filter=*Threads*:VirtualMouseTest.*)
set_tests_properties(core_device_threads PROPERTIES LABELS "tsan")
