# The Debian package of the suite: cpack -G DEB in build/ makes corvale_8.0.0-N_amd64.deb.
# Programs live in /usr/lib/corvale, where each finds what it keeps beside itself (the help
# page, the autorun runtime); /usr/bin holds links to the two that users start.
set(CORVALE_LIBEXEC lib/corvale)
set(CORVALE_PACKAGE_FILES ${CMAKE_CURRENT_LIST_DIR}/package)

# The framed programs are made again from stripped copies: stripping or patching a framed file
# would cut off the player template framed at its end, so it is never done after framing.
install(CODE "
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CORVALE_LIBEXEC}\")
  file(MAKE_DIRECTORY \"\${dest}\")
  foreach(pair \"$<TARGET_FILE:corvale>=corvale\" \"$<TARGET_FILE:corvale-editor>=corvale-editor\")
    string(REPLACE \"=\" \";\" pair \"\${pair}\")
    list(GET pair 0 program)
    list(GET pair 1 name)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-all -o \"\${dest}/\${name}.stripped\" \"\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND $<TARGET_FILE:corvale-frame> \"\${dest}/\${name}.stripped\"
                            \"${CORVALE_PLAYER_TEMPLATE}\" \"\${dest}/\${name}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE \"\${dest}/\${name}.stripped\")
    message(STATUS \"Framed: \${dest}/\${name}\")
  endforeach()
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../${CORVALE_LIBEXEC}/corvale \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/corvale\" SYMBOLIC)
  file(CREATE_LINK ../${CORVALE_LIBEXEC}/corvale-editor
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/corvale-editor\" SYMBOLIC)
")
install(PROGRAMS ${CORVALE_PLAYER_TEMPLATE} DESTINATION ${CORVALE_LIBEXEC})
install(DIRECTORY ${CORVALE_AUTORUN_RUNTIME} DESTINATION ${CORVALE_LIBEXEC} USE_SOURCE_PERMISSIONS)
install(FILES "${PROJECT_SOURCE_DIR}/assets/help/Autorun Corvale Help.html"
        DESTINATION ${CORVALE_LIBEXEC})
file(GLOB CORVALE_SOUND_FILES ${PROJECT_SOURCE_DIR}/assets/sounds/*.wav)
install(FILES ${CORVALE_SOUND_FILES} DESTINATION share/corvale/sounds)
install(FILES ${CORVALE_PACKAGE_FILES}/corvale-editor.desktop ${CORVALE_PACKAGE_FILES}/corvale-help.desktop
        DESTINATION share/applications)
install(FILES ${CORVALE_PACKAGE_FILES}/corvale-menu.xml DESTINATION share/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/corvale.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/corvale-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME corvale.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_CONTACT "Corvale <corvale@corvale.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Autorun menus for discs and USB sticks")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvale builds and plays autorun menus: an editor designs borderless, irregularly shaped\n menu windows, and corvale build packs them behind a player that runs from the medium.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CORVALE_BUILD_NUMBER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://corvale.org/)
# Dependencies from the programs' own libraries (dpkg-shlibdeps); xdg-utils opens the help.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
# Framed programs must stay as they are.
set(CPACK_STRIP_FILES OFF)
include(CPack)
