# The Debian package (`make deb`, or `cpack -G DEB` in the build tree): the program folder under
# /opt/orvane, the desktop entry and the hicolor icons in /usr/share.
#
# A pupil's files are never the package's: progress files (练习进度/*.SAV) and converted copies are
# made by the program at run time, in the program folder when it is writable and otherwise in the
# account's data folder, and dpkg leaves any file it did not unpack where it is, on remove and on
# purge alike (a folder that still holds such files stays too). The package ships 练习进度 empty.
# 远程内容.ini is the teacher's setting for the room, so it is a conffile: an upgrade keeps an edited
# copy, a purge removes it.
set(ORVANE_PACKAGE_PREFIX /opt/orvane)

# The package's own desktop entry and icons, at absolute places; a plain `cmake --install` skips them.
orvane_install_desktop_files(/usr/share package_desktop EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane 开发组")
set(CPACK_PACKAGE_CONTACT "Orvane 开发组")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvane 开发组")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wubi 86 typing tutor for school computer rooms / 五笔打字练习")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvane teaches typing Chinese with the Wubi (86 edition) input method. The
learner types a practice text one line at a time through the system's input
method; every character is checked, a wrong one sounds an alarm, and time,
speed and accuracy run live. The place reached in each text is remembered. On
demand the tutor shows how the next character splits into Wubi roots, its code
and the keys to press, and it keeps a book of each learner's mistakes.

Orvane 是为学校机房而做的五笔字型（86 版）打字练习软件：通过系统的输入法逐行练习，
逐字检查，打错有提示音，实时显示用时、速度和正确率，记住每篇练习的进度；
可显示下一个字的拆字图、编码和按键，并为每位学生记下错字本。")

# Only the program folder and the package's desktop files, from this build tree.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};package_desktop;/")
# Installed with DESTDIR, so that the prefix the program and its desktop entry see is the real one.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${ORVANE_PACKAGE_PREFIX})
set(CPACK_PACKAGING_INSTALL_PREFIX ${ORVANE_PACKAGE_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)

# The shared libraries come from dpkg-shlibdeps, run on the executable by cmake/PackageDepends.cmake
# when cpack starts (CPack's own CPACK_DEBIAN_PACKAGE_SHLIBDEPS runs `file` on each of the thousands of
# pictures first, which takes a minute and more). What it cannot see: the Qt plugins loaded at run
# time (the SQLite driver for CiKu.db and the record, the xcb platform plugin; the GIF and JPEG
# readers are in libqt6gui6, the sound goes through libqt6multimedia6's own PulseAudio output), Qt's
# Chinese translations for its standard dialogs (src/ui/app.cpp), libsmbclient (loaded when a shared
# text is first opened, src/engine/files/share_file.cpp) and the fonts the program asks for by name
# (src/ui/fonts.cpp).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageDepends.cmake)
set(CPACK_ORVANE_EXECUTABLES ${ORVANE_DIR}/orvane)
set(CPACK_ORVANE_SHLIBDEPS_DIR ${CMAKE_BINARY_DIR}/package/shlibdeps)
file(WRITE ${CPACK_ORVANE_SHLIBDEPS_DIR}/debian/control "")
set(_qt "(>= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR})")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite ${_qt}, qt6-qpa-plugins ${_qt}, qt6-translations-l10n ${_qt}, libsmbclient, fonts-arphic-uming, fonts-arphic-ukai, fonts-lato")
# Practice needs a Wubi 86 input method: fcitx5 with its table (and its Qt 6 frontend), or ibus with
# its Wubi table (Qt 6 talks to ibus by itself); a sound server for the alarm.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fcitx5 | ibus, fcitx5-table | ibus-table-wubi, fcitx5-frontend-qt6 | ibus, pulseaudio | pipewire-pulse")

set(_conffiles ${CMAKE_BINARY_DIR}/package/conffiles)
file(WRITE ${_conffiles} "${ORVANE_PACKAGE_PREFIX}/远程内容.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_conffiles})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
