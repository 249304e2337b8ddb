# SPDX-License-Identifier: GPL-3.0-or-later
# Built as Debian builds its own packages: the distribution's hardening flags
# (fortified calls, stack protector, read-only relocations bound at start) as
# dpkg-buildflags gives them, and binaries stripped of the compiler's
# .comment and .note sections when installed stripped (CPack does).
# Sanitizer and fuzz builds keep their own flags: fortified calls hide the
# very accesses the sanitizers look for.
option(REELWISE_DISTRIBUTION_FLAGS "Build with the hardening flags dpkg-buildflags gives" ON)

find_program(REELWISE_DPKG_BUILDFLAGS dpkg-buildflags)
if(REELWISE_DISTRIBUTION_FLAGS AND REELWISE_DPKG_BUILDFLAGS AND NOT (REELWISE_SANITIZE OR REELWISE_FUZZ))
  # hardening=+all adds bind-now, which Debian leaves out by default.
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${REELWISE_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type chooses optimisation and debug information; the prefix
    # map would name this build's folder differently in every work tree.
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(REELWISE_${kind} ${flags})
  endforeach()
  add_compile_options(${REELWISE_CPPFLAGS} ${REELWISE_CXXFLAGS})
  add_link_options(${REELWISE_LDFLAGS})
endif()

# strip, told to drop the sections Debian's own packages drop.
if(CMAKE_STRIP)
  set(REELWISE_REAL_STRIP ${CMAKE_STRIP})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/strip-sections.in ${CMAKE_BINARY_DIR}/strip-sections @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  set(CMAKE_STRIP ${CMAKE_BINARY_DIR}/strip-sections)
endif()
