# The Windows packages: surabe-<version>-win64.zip (surabe.exe, auto.bmp, the licence and the
# notices of the libraries in surabe.exe, to be unpacked into any folder and started there) and an installer made with NSIS for one player,
# without administrator rights. The installer makes a game folder of the player's own
# (%LOCALAPPDATA%\Surabe), where the default picture is put once and never over the player's
# own, and which the uninstaller leaves with its Surabeset.dat; its Start menu entry starts the
# game there.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME surabe-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Surabe)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Surabe)
# The licence page: the game's licence, and where the notices of the libraries in it are.
set(CPACK_RESOURCE_FILE_LICENSE ${SURABE_LICENCE_PAGE})
set(CPACK_NSIS_DISPLAY_NAME "Surabe")
set(CPACK_NSIS_PACKAGE_NAME "Surabe ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${SURABE_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${SURABE_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME surabe.exe)
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_MODIFY_PATH OFF)
# The installer script is our own (NSIS.template.in beside this file): one player, no
# administrator, the player's own folders and registry alone; CPack fills in the files and names.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# surabe.exe is stripped when it is linked; stripped again when packed it would take the time of
# packing into its header, and lose its signature.
set(CPACK_STRIP_FILES OFF)
# When it packs, cpack signs the download if a code-signing certificate is given (PackTime.cmake,
# StagedFiles.cmake), gives the packed files the commit's time (StagedFiles.cmake) and puts the
# zip's files in the order of their names (PackedFiles.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackTime.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StagedFiles.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackedFiles.cmake)
set(CPACK_SURABE_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh)
