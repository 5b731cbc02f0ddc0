# Run by cpack on the packages it has made, before it copies them out. CPack's zip holds the files
# in the order the file system lists them, which differs between file systems (tmpfs lists them
# otherwise than ext4): the zip is written again, its files in the order of their names.
if(CPACK_GENERATOR STREQUAL "ZIP")
    file(GLOB_RECURSE names RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
        "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    list(SORT names)
    foreach(package IN LISTS CPACK_PACKAGE_FILES)
        file(REMOVE "${package}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${package}" --format=zip -- ${names}
            WORKING_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
