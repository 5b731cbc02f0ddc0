# Read by cpack as it begins each package. A code-signing certificate named by the environment
# (SURABE_SIGN_PKCS12, with its password in SURABE_SIGN_PASSWORD) signs the download: surabe.exe
# before it is packed (StagedFiles.cmake), the uninstaller and the installer as makensis writes
# them (NSIS.template.in). Without one the download is unsigned.
if(NOT "$ENV{SURABE_SIGN_PKCS12}" STREQUAL "")
    set(CPACK_SURABE_SIGN "${CPACK_SURABE_SIGN_SCRIPT}")
else()
    set(CPACK_SURABE_SIGN "")
endif()
