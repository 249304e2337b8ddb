# SPDX-License-Identifier: GPL-3.0-or-later
# Every target that runs moc runs it through a wrapper that leaves out the
# compiler's own include folders: a clean build spends a fifth of its time in
# moc otherwise. Call once, after every target is made.
function(reelwise_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    reelwise_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(reelwise_moc_own_headers)
  get_target_property(REELWISE_REAL_MOC Qt6::moc LOCATION)
  list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES ":" REELWISE_SYSTEM_INCLUDES)
  set(wrapper ${CMAKE_BINARY_DIR}/moc-own-headers)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-own-headers.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  reelwise_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
