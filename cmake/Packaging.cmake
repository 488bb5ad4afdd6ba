# The Debian package (scripts/package, `cpack --preset package`): CPack's DEB generator over
# the install rules of src/ and, with QUORVANE_DEBIAN_PACKAGE, what Debian asks of every
# package: its copyright, its changelog, a stripped program.

include(GNUInstallDirs)

if(QUORVANE_DEBIAN_PACKAGE)
    set(debian_doc ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
    # The package is native (its version has no Debian revision), so its changelog is the
    # Debian one under the plain name. -n: no name or time stamp in the archive, so the same
    # sources give the same package.
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                > ${CMAKE_BINARY_DIR}/changelog.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
        COMMENT "Compressing the Debian changelog")
    add_custom_target(quorvane_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
            DESTINATION ${debian_doc})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorvane)

    # Stripped as Debian's own packages are: the symbols, the compiler's .comment and .note.
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                      --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorvane\"
                      COMMAND_ERROR_IS_FATAL ANY)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "the Quorvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer with a Chinese interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane renames many files of one folder in a single pass: a new name with a\n"
    "running number, a new extension, or a piece of text replaced in every name.\n"
    "The new names are previewed while typing, an existing file is never\n"
    "overwritten, and every rename that failed is listed with its reason.\n"
    "The interface is in Simplified or Traditional Chinese, or in English,\n"
    "following the system's language.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the linked libraries (Qt, libexif, GIO, PCRE2's libpcre2-16-0). Loaded
# at start rather than linked, so dpkg-shlibdeps cannot see them:
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
