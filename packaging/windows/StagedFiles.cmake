# Run by cpack on the files it has staged, before it packs them: surabe.exe is signed when a
# certificate is given (PackTime.cmake), so that the zip and the installer hold it signed; then
# every file takes the commit's time from SOURCE_DATE_EPOCH, since the installer records the
# times of its files (the zip takes that time by itself): two packings of one commit are then the
# same bytes.
if(CPACK_SURABE_SIGN)
    execute_process(COMMAND "${CPACK_SURABE_SIGN}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/surabe.exe"
        COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${staged}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
