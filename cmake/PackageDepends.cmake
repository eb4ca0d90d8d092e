# Read by cpack before it makes the Debian package (CPACK_PROJECT_CONFIG_FILE, set in
# cmake/Package.cmake): adds the packages of the shared libraries the executables need, as
# dpkg-shlibdeps (from dpkg-dev) finds them, to the dependencies written there by hand.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(ORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT ORVANE_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps is missing (Debian package dpkg-dev; scripts/setup.sh installs it)")
endif()
foreach(exe IN LISTS CPACK_ORVANE_EXECUTABLES)
  if(NOT EXISTS "${exe}")
    message(FATAL_ERROR "${exe} is not built: build the tree before packaging it")
  endif()
endforeach()
# dpkg-shlibdeps wants a debian/control in its working folder; an empty one does.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ORVANE_DPKG_SHLIBDEPS} -O ${CPACK_ORVANE_EXECUTABLES}
  WORKING_DIRECTORY "${CPACK_ORVANE_SHLIBDEPS_DIR}"
  OUTPUT_VARIABLE _shlibdeps
  ERROR_VARIABLE _shlibdeps_error
  RESULT_VARIABLE _shlibdeps_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _shlibdeps_result EQUAL 0 OR NOT _shlibdeps MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps failed (${_shlibdeps_result}): ${_shlibdeps_error}${_shlibdeps}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
