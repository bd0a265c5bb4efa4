# What a desktop and a Debian package want beside the program: the manual page tidewolf.6 (from
# the text of --help and the keys), a screenshot of the title menu taken by a headless run, the
# AppStream metadata that shows it, and CPack's rules for a .deb (cpack -G DEB).
set(TW_APPSTREAM_ID org.tidewolf.tidewolf)
set(TIDEWOLF_HOMEPAGE "https://tidewolf.example/" CACHE STRING
    "The game's web address; the AppStream metadata names its screenshot under it")
set(TW_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${TW_PACKAGE_DIR})

add_executable(mangen ${CMAKE_SOURCE_DIR}/tools/mangen.cpp)
target_include_directories(mangen PRIVATE ${CMAKE_SOURCE_DIR}/src)
add_custom_command(
  OUTPUT ${TW_PACKAGE_DIR}/tidewolf.6 ${TW_PACKAGE_DIR}/tidewolf.6.gz
  COMMAND mangen ${PROJECT_VERSION} ${TW_PACKAGE_DIR}/tidewolf.6
  COMMAND gzip -9nkf ${TW_PACKAGE_DIR}/tidewolf.6
  DEPENDS mangen
  COMMENT "Writing the manual page"
  VERBATIM)

# The screenshot: the title menu as a headless run shows it, each pixel made 3x3.
set(TW_SHOT_SCALE 3)
math(EXPR TW_SHOT_WIDTH "320 * ${TW_SHOT_SCALE}")
math(EXPR TW_SHOT_HEIGHT "200 * ${TW_SHOT_SCALE}")
file(WRITE ${TW_PACKAGE_DIR}/screenshot.script
     "# The title menu, after the credits.\nwait 8\nkey Enter\nwait 3\n"
     "shot ${TW_PACKAGE_DIR}/title-small.png\n")
add_executable(shotscale ${CMAKE_SOURCE_DIR}/tools/shotscale.cpp)
target_link_libraries(shotscale PRIVATE tidewolf_hosts PNG::PNG)
get_property(TW_SHOT_DATA GLOBAL PROPERTY TW_DATA_OUTPUTS)
add_custom_command(
  OUTPUT ${TW_PACKAGE_DIR}/title.png
  COMMAND tidewolf --headless --script ${TW_PACKAGE_DIR}/screenshot.script --mute
  COMMAND shotscale ${TW_PACKAGE_DIR}/title-small.png ${TW_PACKAGE_DIR}/title.png
          ${TW_SHOT_SCALE}
  DEPENDS tidewolf shotscale ${TW_SHOT_DATA}
  WORKING_DIRECTORY ${TW_DATA_DIR}
  COMMENT "Taking the screenshot of the title menu"
  VERBATIM)

string(TIMESTAMP TW_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/tools/tidewolf.metainfo.xml.in
               ${TW_PACKAGE_DIR}/${TW_APPSTREAM_ID}.metainfo.xml @ONLY)
add_custom_target(tidewolf_package_files ALL
                  DEPENDS ${TW_PACKAGE_DIR}/tidewolf.6.gz ${TW_PACKAGE_DIR}/title.png)

include(GNUInstallDirs)
install(FILES ${TW_PACKAGE_DIR}/tidewolf.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TW_PACKAGE_DIR}/${TW_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TW_PACKAGE_DIR}/title.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tidewolf/screenshots)

# cpack -G DEB in the build tree: tidewolf_VERSION_ARCH.deb, installing under /usr, its
# dependencies found by dpkg-shlibdeps from the libraries the program links.
set(CPACK_PACKAGE_NAME tidewolf)
set(CPACK_PACKAGE_VENDOR "Tidewolf")
set(CPACK_PACKAGE_CONTACT "Tidewolf developers <tidewolf@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "submarine action and strategy game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A single-player submarine game for a 256-colour 320x200 screen, played with the mouse "
       "or a game controller: voyages on the world map, battles from the control room, its "
       "charts and the periscope, ports to repair and rearm in, and FM music of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TIDEWOLF_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# With the packaging tools at hand (tools/install-deps.sh package), CTest builds the package
# from this tree and checks it as tools/package.sh does.
find_program(TW_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TW_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(TW_APPSTREAMCLI appstreamcli)
find_program(TW_GROFF groff)
if(TIDEWOLF_TESTS AND TW_DPKG_SHLIBDEPS AND TW_DESKTOP_FILE_VALIDATE AND TW_APPSTREAMCLI
   AND TW_GROFF)
  add_test(NAME debian_package_builds_and_checks
           COMMAND sh -c "rm -rf package-test && cpack -G DEB -B package-test >/dev/null && \
sh '${CMAKE_SOURCE_DIR}/tools/check-package.sh' package-test/tidewolf_*.deb"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
