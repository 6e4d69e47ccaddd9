# mousecfg_qt_test_folders(OUT var LABEL label MAIN main_lib [KIT_FOLDERS f...] [SKIP f...])
# Every folder of the calling directory holding *.cpp becomes test_<label>_<folder>,
# linked with the core, the given test main and every gui library
# (MOUSECFG_GUI_LIBS) - or with the ui kit alone for the KIT_FOLDERS. A folder
# with its own CMakeLists.txt is added as it stands. The targets made are
# returned in `var` for the caller to register.
function(mousecfg_qt_test_folders)
  cmake_parse_arguments(Q "" "OUT;LABEL;MAIN" "KIT_FOLDERS;SKIP" ${ARGN})
  get_property(gui_libs GLOBAL PROPERTY MOUSECFG_GUI_LIBS)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(made)
  foreach(folder ${folders})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    if(NOT IS_DIRECTORY ${dir} OR folder IN_LIST Q_SKIP)
      continue()
    endif()
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${folder})
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    set(libs ${gui_libs})
    if(folder IN_LIST Q_KIT_FOLDERS)
      set(libs mouseuikit)
    endif()
    set(target test_${Q_LABEL}_${folder})
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${libs} mousecore ${Q_MAIN} GTest::gtest GTest::gmock Qt6::Test)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/gui)
    target_compile_definitions(${target} PRIVATE
      MOUSECFG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      MOUSECFG_BUILD_HOME="${MOUSECFG_HOME_DIR}"
      MOUSECFG_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/gui/data")
    mousecfg_warnings(${target})
    list(APPEND made ${target})
  endforeach()
  set(${Q_OUT} ${made} PARENT_SCOPE)
endfunction()
