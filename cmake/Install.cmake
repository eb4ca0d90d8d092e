# `cmake --install` lays out the program folder as the build makes it: the executable beside its
# data, so the folder can be moved as a whole. The desktop entry and the hicolor icons go to the
# XDG data folder, by default <prefix>/share; with a prefix outside the desktop's search path
# (for example /opt/orvane), point ORVANE_XDG_DATADIR at /usr/local/share or /usr/share.
# The program folder is the install component `program`, the desktop entry and icons `desktop`;
# the Debian package (cmake/Package.cmake) takes `program` and a desktop component of its own.
include(GNUInstallDirs)
set(ORVANE_XDG_DATADIR ${CMAKE_INSTALL_DATAROOTDIR} CACHE STRING
    "Folder of the desktop entry and the icons: relative to the install prefix, or absolute")

install(TARGETS orvane RUNTIME DESTINATION . COMPONENT program)
# Everything else of the program folder; progress saved while developing stays behind. Readable by
# every learner whatever the build made (giflib writes the pictures owner-only).
install(DIRECTORY ${ORVANE_DIR}/ DESTINATION .
        COMPONENT program
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        PATTERN orvane EXCLUDE
        REGEX "/练习进度/." EXCLUDE)

# The hicolor icons and the desktop entry into the XDG data folder `datadir` (relative to the
# prefix, or absolute), as install component `component`; EXCLUDE_FROM_ALL keeps them out of a
# plain `cmake --install`.
function(orvane_install_desktop_files datadir component)
  cmake_parse_arguments(PARSE_ARGV 2 arg "EXCLUDE_FROM_ALL" "" "")
  set(exclude)
  if(arg_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  foreach(size 16 32 48 64 128 256)
    install(FILES ${ORVANE_DIR}/icons/orvane-${size}.png
            DESTINATION ${datadir}/icons/hicolor/${size}x${size}/apps
            RENAME orvane.png
            COMPONENT ${component} ${exclude})
  endforeach()

  # The desktop entry names the installed executable, so it is written when the prefix is known.
  set(entry ${CMAKE_BINARY_DIR}/install/${component}/orvane.desktop)
  install(CODE "
    set(_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(_xdg \"${datadir}\")
    if(NOT IS_ABSOLUTE \"\${_xdg}\")
      set(_xdg \"\${_prefix}/\${_xdg}\")
    endif()
    set(ORVANE_EXEC \"\${_prefix}/orvane\")
    set(ORVANE_ICON orvane)
    configure_file(\"${CMAKE_SOURCE_DIR}/data/orvane.desktop.in\" \"${entry}\" @ONLY)
    file(INSTALL DESTINATION \"\${_xdg}/applications\" TYPE FILE FILES \"${entry}\")
  " COMPONENT ${component} ${exclude})
endfunction()

orvane_install_desktop_files(${ORVANE_XDG_DATADIR} desktop)
