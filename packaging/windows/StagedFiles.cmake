# Run by cpack on the files it has staged, before it packs them: surabe.exe is signed when a
# certificate is given (PackTime.cmake), so that the zip and the installer hold it signed.
if(CPACK_SURABE_SIGN)
    execute_process(COMMAND "${CPACK_SURABE_SIGN}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/surabe.exe"
        COMMAND_ERROR_IS_FATAL ANY)
endif()
