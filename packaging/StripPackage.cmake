# Run by CPack once the package's files are staged, before its DEB generator moves the programs'
# debug information into the debug-symbol package: the programs also lose the compiler's .comment
# and the .note sections, as Debian's own package builds strip them.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_ARRANGE_OBJCOPY} --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
