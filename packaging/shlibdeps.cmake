# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack: the package's Depends, the libraries of the built programs
# as dpkg-shlibdeps names them, after the programs the adapter runs.
set(work ${REELWISE_SHLIBDEPS_WORK})
file(MAKE_DIRECTORY ${work}/debian)
file(WRITE ${work}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O ${REELWISE_PACKAGED_BINARIES} WORKING_DIRECTORY ${work}
                OUTPUT_VARIABLE substvars ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${REELWISE_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
file(REMOVE_RECURSE ${work})
