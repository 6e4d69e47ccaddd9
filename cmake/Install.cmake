# The installed layout (`cmake --install`, and the .deb made from it):
#
#   bin/mousecfg, bin/mousectl      links to the programs below
#   lib/mousecfg/                   the program folder: the programs, Torvane.so
#                                   (the real mouse), Hook.so, Data.ini,
#                                   Data/Default.pbin, res/, Language/,
#                                   logo.png, udev/70-mousecfg.rules and the
#                                   marker that sends the stores to the user's
#                                   data folder ($XDG_DATA_HOME/mousecfg/Data)
#   lib/udev/rules.d/               the udev rule
#   share/applications, share/icons/hicolor/256x256/apps, share/metainfo
#                                   the menu entry, its icon, AppStream data
#
# No autostart entry is installed: the program's own setting writes one to the
# user's autostart folder when asked (desktop/autostart.h).
include(GNUInstallDirs)

set(MOUSECFG_INSTALL_FOLDER lib/mousecfg)

install(TARGETS mousectl RUNTIME DESTINATION ${MOUSECFG_INSTALL_FOLDER} COMPONENT program)
if(TARGET mousecfg)
  install(TARGETS mousecfg RUNTIME DESTINATION ${MOUSECFG_INSTALL_FOLDER} COMPONENT program)
endif()
install(TARGETS device_hid hook_x11 LIBRARY DESTINATION ${MOUSECFG_INSTALL_FOLDER}
        COMPONENT program)

install(FILES Data.ini logo.png DESTINATION ${MOUSECFG_INSTALL_FOLDER} COMPONENT program)
install(FILES ${MOUSECFG_HOME_DIR}/Data/Default.pbin DESTINATION ${MOUSECFG_INSTALL_FOLDER}/Data
        COMPONENT program)
install(DIRECTORY res Language DESTINATION ${MOUSECFG_INSTALL_FOLDER} COMPONENT program)
install(FILES packaging/udev/70-mousecfg.rules DESTINATION ${MOUSECFG_INSTALL_FOLDER}/udev
        COMPONENT program)
install(FILES packaging/udev/70-mousecfg.rules DESTINATION lib/udev/rules.d COMPONENT program)
install(FILES packaging/desktop/system-install DESTINATION ${MOUSECFG_INSTALL_FOLDER}
        COMPONENT program)

# The launchers: links, so the programs find their folder through
# /proc/self/exe.
set(launcher_dir ${CMAKE_BINARY_DIR}/launchers)
file(MAKE_DIRECTORY ${launcher_dir})
foreach(program mousecfg mousectl)
  file(CREATE_LINK ../${MOUSECFG_INSTALL_FOLDER}/${program} ${launcher_dir}/${program} SYMBOLIC)
  install(FILES ${launcher_dir}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endforeach()

install(FILES packaging/desktop/mousecfg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT program)
install(FILES logo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME mousecfg.png COMPONENT program)
install(FILES packaging/desktop/mousecfg.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT program)
