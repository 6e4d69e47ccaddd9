# The Debian package (`./scripts/package`): the installed layout of
# cmake/Install.cmake under /usr, its runtime libraries found by
# dpkg-shlibdeps, and the udev rule loaded on install.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mousecfg)
set(CPACK_PACKAGE_VENDOR "mousecfg")
set(CPACK_PACKAGE_CONTACT "mousecfg developers <mousecfg@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Settings for a family of USB gaming mice")
set(CPACK_PACKAGE_DESCRIPTION
    "Edits profiles for a family of USB gaming mice and sends them to the mouse: buttons, DPI "
    "stages, report rate, lift-off distance, lighting, macros and recoil patterns.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so no linked library names them: by Qt, the SVG icons
# and the X11 platform; by the pointer settings, GIO (GLib), Xlib and XInput.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, libglib2.0-0, libx11-6, libxi6")
# GNOME's mouse settings schema and the session bus are used when there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gsettings-desktop-schemas, dbus-user-session")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
