# Lays out the runnable program folder ${MOUSECFG_HOME_DIR}: the shipped
# device description, skins, language files and logo are copied beside the
# binaries, and Data/Default.pbin is made by `mousectl make-default` for the
# sensor named in the shipped Data.ini.
set(shipped_files Data.ini logo.png)
foreach(folder res Language)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*)
  list(APPEND shipped_files ${found})
endforeach()

set(shipped_outputs)
foreach(entry ${shipped_files})
  add_custom_command(
    OUTPUT ${MOUSECFG_HOME_DIR}/${entry}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${entry} ${MOUSECFG_HOME_DIR}/${entry}
    DEPENDS ${CMAKE_SOURCE_DIR}/${entry}
    COMMENT "Program folder: ${entry}")
  list(APPEND shipped_outputs ${MOUSECFG_HOME_DIR}/${entry})
endforeach()

# The udev rule, which `mousectl doctor` offers to install from here.
add_custom_command(
  OUTPUT ${MOUSECFG_HOME_DIR}/udev/70-mousecfg.rules
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/packaging/udev/70-mousecfg.rules
          ${MOUSECFG_HOME_DIR}/udev/70-mousecfg.rules
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/udev/70-mousecfg.rules
  COMMENT "Program folder: udev/70-mousecfg.rules")
list(APPEND shipped_outputs ${MOUSECFG_HOME_DIR}/udev/70-mousecfg.rules)

set(default_pbin ${MOUSECFG_HOME_DIR}/Data/Default.pbin)
set(shipped_sensor -1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Data.ini)
file(STRINGS ${CMAKE_SOURCE_DIR}/Data.ini sensor_line REGEX "^[ \t]*[Ss][Ee][Nn][Ss][Oo][Rr][ \t]*=")
if(sensor_line MATCHES "=[ \t]*([0-9]+)")
  set(shipped_sensor ${CMAKE_MATCH_1})
endif()
add_custom_command(
  OUTPUT ${default_pbin}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MOUSECFG_HOME_DIR}/Data
  COMMAND mousectl make-default --sensor ${shipped_sensor} -o ${default_pbin}
  DEPENDS mousectl ${CMAKE_SOURCE_DIR}/Data.ini
  COMMENT "Program folder: Data/Default.pbin")
list(APPEND shipped_outputs ${default_pbin})

add_custom_target(program_folder ALL DEPENDS ${shipped_outputs})
