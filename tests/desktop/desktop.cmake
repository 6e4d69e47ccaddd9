find_package(X11 REQUIRED)
file(GLOB desktop_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(test_desktop ${desktop_test_sources})
set_target_properties(test_desktop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(test_desktop PRIVATE mousedesktop PkgConfig::MOUSECFG_GIO GTest::gtest GTest::gmock GTest::gtest_main)
target_include_directories(test_desktop PRIVATE ${CMAKE_SOURCE_DIR}/tests)
mousecfg_warnings(test_desktop)
mousecfg_discover_tests(test_desktop LABELS core desktop)

add_executable(test_desktop_x11 ${CMAKE_CURRENT_LIST_DIR}/x11/x11_pointer_test.cpp)
set_target_properties(test_desktop_x11 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(test_desktop_x11 PRIVATE mousedesktop X11::X11 GTest::gtest GTest::gtest_main)
mousecfg_warnings(test_desktop_x11)
add_test(NAME e2e_desktop_x11
         COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/run-under-xvfb $<TARGET_FILE:test_desktop_x11>)
set_tests_properties(e2e_desktop_x11 PROPERTIES LABELS "e2e;desktop" TIMEOUT 60
                     RESOURCE_LOCK x11-desktop)
