# Lays out the program folder beside the executable: sounds, practice texts, progress folder,
# the shared-text configuration and its help text. Texts are kept as UTF-8 in the repository and
# installed in GB18030 with CR LF, the form the program and GBK readers expect.

file(GLOB ORVANE_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/练习文件/*.txt)
set(ORVANE_TEXT_STAMP ${CMAKE_BINARY_DIR}/stamps/texts.stamp)
add_custom_command(
  OUTPUT ${ORVANE_TEXT_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/install_texts.py
          --out ${ORVANE_DIR}/练习文件 ${ORVANE_TEXT_SOURCES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/install_texts.py
          --out ${ORVANE_DIR} ${CMAKE_SOURCE_DIR}/data/局域网中同步练习说明.txt
          ${CMAKE_SOURCE_DIR}/data/远程内容.ini
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANE_DIR}/练习进度
  COMMAND ${CMAKE_COMMAND} -E touch ${ORVANE_TEXT_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/install_texts.py ${ORVANE_TEXT_SOURCES}
          ${CMAKE_SOURCE_DIR}/data/局域网中同步练习说明.txt ${CMAKE_SOURCE_DIR}/data/远程内容.ini
  COMMENT "Installing practice texts into the program folder"
  VERBATIM)

set(ORVANE_SOUNDS ${ORVANE_DIR}/声音/通知.wav ${ORVANE_DIR}/声音/打开文件.wav ${ORVANE_DIR}/声音/打错字.wav)
add_custom_command(
  OUTPUT ${ORVANE_SOUNDS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_sounds.py ${ORVANE_DIR}/声音
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_sounds.py
  COMMENT "Synthesising the program's sounds"
  VERBATIM)

add_custom_target(program_folder ALL DEPENDS ${ORVANE_TEXT_STAMP} ${ORVANE_SOUNDS})
add_dependencies(orvane program_folder)
