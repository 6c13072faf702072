# Run by CPack once the packages are built. CPack's debug-symbol package lists its files in
# md5sums by the paths of CPack's staging folder and has no documentation folder: it is made
# again with dpkg-deb, with the md5sums of its own paths, /usr/share/doc/arrange-dbgsym a link
# to arrange's folder (as Debian's debug-symbol packages have it) and "Source: arrange". When
# SOURCE_DATE_EPOCH is set, dpkg-deb dates every member with it, as CPack does.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT files)
  execute_process(COMMAND md5sum ${files} WORKING_DIRECTORY "${tree}" OUTPUT_FILE "${tree}/DEBIAN/md5sums"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "\nVersion:" "\nSource: ${CPACK_PACKAGE_NAME}\nVersion:" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group -b "${tree}" "${package}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
