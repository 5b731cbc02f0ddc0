# An imported target NAME for a library found as one header and one library file, in the build's
# own search paths (for the Windows build, the folder where its libraries were built).
function(surabe_plain_library name header library)
    string(MAKE_C_IDENTIFIER "${name}" variable)
    find_path(${variable}_INCLUDE_DIR ${header} REQUIRED)
    find_library(${variable}_LIBRARY ${library} REQUIRED)
    add_library(${name} UNKNOWN IMPORTED)
    set_target_properties(${name} PROPERTIES
        IMPORTED_LOCATION "${${variable}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${${variable}_INCLUDE_DIR}")
endfunction()
