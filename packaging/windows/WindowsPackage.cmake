# The Windows packages: surabe-<version>-win64.zip (surabe.exe, auto.bmp and the licence, to be
# unpacked into any folder and started there) and an installer made with NSIS for one player,
# without administrator rights. The installer's Start menu entry starts the game in a game
# folder of the player's own (%LOCALAPPDATA%\Surabe), where the default picture is put once and
# never over the player's own, and which the uninstaller leaves with its Surabeset.dat.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME surabe-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Surabe)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Surabe)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_DISPLAY_NAME "Surabe")
set(CPACK_NSIS_PACKAGE_NAME "Surabe ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${SURABE_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${SURABE_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME surabe.exe)
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
# A shortcut's working folder is the output folder when it is made. (CPack writes these lines into
# its configuration as they are: quotes and backslashes are escaped once more for it.)
set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  CreateDirectory \"$LOCALAPPDATA\\Surabe\"
  IfFileExists \"$LOCALAPPDATA\\Surabe\\auto.bmp\" +2
  CopyFiles /SILENT \"$INSTDIR\\auto.bmp\" \"$LOCALAPPDATA\\Surabe\"
  SetOutPath \"$LOCALAPPDATA\\Surabe\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Surabe.lnk\" \"$INSTDIR\\surabe.exe\"
  SetOutPath \"$INSTDIR\"
]])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [[
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Surabe.lnk\"
]])

# CPack's own installer script asks for administrator rights; this one installs for the player
# alone, in the player's own folders and registry. It is a 64-bit program like the game, which
# runs only on 64-bit Windows anyway (and so under a 64-bit Wine).
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user" nsis_template "${nsis_template}")
# An administrator who runs it installs for himself too, not for all users.
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" nsis_template "${nsis_template}")
string(REPLACE "StrCpy $SV_ALLUSERS \"AllUsers\"" "StrCpy $SV_ALLUSERS \"JustMe\"" nsis_template "${nsis_template}")
# And into the folder for programs of his own, not his documents.
string(REPLACE "StrCpy $INSTDIR \"$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\""
    "StrCpy $INSTDIR \"@CPACK_NSIS_INSTALL_ROOT@\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\"" nsis_template "${nsis_template}")
string(REPLACE "@CPACK_NSIS_DEFINES@" "@CPACK_NSIS_DEFINES@\n  Target amd64-unicode" nsis_template "${nsis_template}")
file(WRITE ${CMAKE_BINARY_DIR}/cpack-modules/NSIS.template.in "${nsis_template}")
set(CPACK_MODULE_PATH ${CMAKE_BINARY_DIR}/cpack-modules)
