# `cmake --install` lays out the program folder as the build makes it: the executable beside its
# data, so the folder can be moved as a whole. The desktop entry and the hicolor icons go to the
# XDG data folder, by default <prefix>/share; with a prefix outside the desktop's search path
# (for example /opt/orvane), point ORVANE_XDG_DATADIR at /usr/local/share or /usr/share.
include(GNUInstallDirs)
set(ORVANE_XDG_DATADIR ${CMAKE_INSTALL_DATAROOTDIR} CACHE STRING
    "Folder of the desktop entry and the icons: relative to the install prefix, or absolute")

install(TARGETS orvane RUNTIME DESTINATION .)
# Everything else of the program folder; progress saved while developing stays behind.
install(DIRECTORY ${ORVANE_DIR}/ DESTINATION .
        USE_SOURCE_PERMISSIONS
        PATTERN orvane EXCLUDE
        REGEX "/练习进度/." EXCLUDE)

set(ORVANE_ICON_SIZES 16 32 48 64 128 256)
foreach(size ${ORVANE_ICON_SIZES})
  install(FILES ${ORVANE_DIR}/icons/orvane-${size}.png
          DESTINATION ${ORVANE_XDG_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME orvane.png)
endforeach()

# The desktop entry names the installed executable, so it is written when the prefix is known.
install(CODE "
  set(_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(_xdg \"${ORVANE_XDG_DATADIR}\")
  if(NOT IS_ABSOLUTE \"\${_xdg}\")
    set(_xdg \"\${_prefix}/\${_xdg}\")
  endif()
  set(ORVANE_EXEC \"\${_prefix}/orvane\")
  set(ORVANE_ICON orvane)
  configure_file(\"${CMAKE_SOURCE_DIR}/data/orvane.desktop.in\" \"${CMAKE_BINARY_DIR}/install/orvane.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${_xdg}/applications\" TYPE FILE FILES \"${CMAKE_BINARY_DIR}/install/orvane.desktop\")
")
