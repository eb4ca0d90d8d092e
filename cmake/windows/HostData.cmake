# The Windows program cross-compiled on Linux cannot run its own build-time generators, so it takes
# what the Linux build of the same tree made (ORVANE_HOST_BUILD): the built-in pictures, the example
# split of 拆, the icon, and the GB18030 tables (Qt for Windows has no ICU to convert GB18030). The program folder's data is copied from there when it is laid out
# (scripts/windows/make-windows.sh).
set(ORVANE_HOST_BUILD "" CACHE PATH "The Linux build of this tree, whose generated data the Windows build takes")
if(NOT EXISTS ${ORVANE_HOST_BUILD}/art/background.jpg OR NOT EXISTS ${ORVANE_HOST_BUILD}/generated/chai_example.gif
   OR NOT EXISTS ${ORVANE_HOST_BUILD}/generated/gb18030.tables)
  message(FATAL_ERROR "ORVANE_HOST_BUILD must name a finished Linux build of this tree (got '${ORVANE_HOST_BUILD}')")
endif()

include(${CMAKE_SOURCE_DIR}/tools/art/art_files.cmake)
list(TRANSFORM ORVANE_ART_FILES PREPEND ${ORVANE_HOST_BUILD}/art/ OUTPUT_VARIABLE art_inputs)
add_library(orvane_art STATIC)
qt_add_resources(orvane_art orvane_art PREFIX /art BASE ${ORVANE_HOST_BUILD}/art FILES ${art_inputs})
target_link_libraries(orvane_ui PUBLIC orvane_art)
qt_add_resources(orvane_ui orvane_generated PREFIX /generated BASE ${ORVANE_HOST_BUILD}/generated
                 FILES ${ORVANE_HOST_BUILD}/generated/chai_example.gif)

# The executable's icon, from the icon pictures the Linux build drew.
find_program(ORVANE_CONVERT convert REQUIRED)
set(icon_sizes 16 32 48 256)
list(TRANSFORM icon_sizes REPLACE "(.+)" "${ORVANE_HOST_BUILD}/Orvane/icons/orvane-\\1.png" OUTPUT_VARIABLE icon_inputs)
set(icon ${CMAKE_BINARY_DIR}/windows/orvane.ico)
add_custom_command(OUTPUT ${icon}
  COMMAND ${ORVANE_CONVERT} ${icon_inputs} ${icon}
  DEPENDS ${icon_inputs}
  COMMENT "Making the Windows icon"
  VERBATIM)
file(WRITE ${CMAKE_BINARY_DIR}/windows/orvane.rc "IDI_ICON1 ICON \"orvane.ico\"\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/orvane.rc PROPERTIES OBJECT_DEPENDS ${icon})
target_sources(orvane PRIVATE ${CMAKE_BINARY_DIR}/windows/orvane.rc)
# A window program: no console opens beside it.
set_target_properties(orvane PROPERTIES WIN32_EXECUTABLE ON)

# GB18030 for the engine, through the tables read from the Linux build's Qt.
qt_add_resources(orvane_core gb18030 PREFIX /gb18030 BASE ${ORVANE_HOST_BUILD}/generated
                 FILES ${ORVANE_HOST_BUILD}/generated/gb18030.tables)
target_compile_definitions(orvane_core PRIVATE ORVANE_GB18030_TABLES)
