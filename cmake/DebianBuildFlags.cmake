# Debian's hardening flags, as dpkg-buildflags gives them to a package build with every hardening
# feature on: _FORTIFY_SOURCE, the stack protector, format-string errors, read-only relocations
# and immediate binding. Optimisation and debug information stay with the build type. The file
# prefix map writes the paths under this source tree as relative ones ("./src/..."), so that the
# programs and their debug information do not depend on the folder the tree was built in (a build
# folder inside the tree included).
find_program(ARRANGE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ARRANGE_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  return()
endif()

function(arrange_debian_flags variable result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          DEB_BUILD_PATH=${PROJECT_SOURCE_DIR} ${ARRANGE_DPKG_BUILDFLAGS} --get ${variable}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*)$")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

arrange_debian_flags(CPPFLAGS ARRANGE_DEB_CPPFLAGS)
arrange_debian_flags(CXXFLAGS ARRANGE_DEB_CXXFLAGS)
arrange_debian_flags(LDFLAGS ARRANGE_DEB_LDFLAGS)
# _FORTIFY_SOURCE works only in an optimised build; glibc warns about it in any other.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  list(FILTER ARRANGE_DEB_CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
endif()
add_compile_options(${ARRANGE_DEB_CPPFLAGS} ${ARRANGE_DEB_CXXFLAGS})
add_link_options(${ARRANGE_DEB_LDFLAGS})
message(STATUS "Debian build flags: ${ARRANGE_DEB_CPPFLAGS} ${ARRANGE_DEB_CXXFLAGS} ${ARRANGE_DEB_LDFLAGS}")
