# The release in dist/release/: a zip and an installer holding the editor, its
# guide and licence beside it, and the samples in samples/. The player gets
# no place of its own: the editor carries it and writes it into each disc.
set(RELEASE_DIR ${DIST_DIR}/release)
set(RELEASE_NAME cdmenu-${PROJECT_VERSION})
set(RELEASE_ZIP ${RELEASE_DIR}/${RELEASE_NAME}.zip)
set(RELEASE_SETUP ${RELEASE_DIR}/${RELEASE_NAME}-setup.exe)
set(release_stage ${CMAKE_BINARY_DIR}/release/${RELEASE_NAME})
set(release_files MENUEDIT.EXE CDMENU.EXE menu.chm license.txt)
set(release_samples SAMPLE1.EXE SAMPLE2.EXE SAMPLE3.EXE SAMPLE4.EXE)
list(TRANSFORM release_files PREPEND ${DIST_DIR}/ OUTPUT_VARIABLE release_inputs)
list(TRANSFORM release_samples PREPEND ${DIST_DIR}/ OUTPUT_VARIABLE release_sample_inputs)
list(TRANSFORM release_samples PREPEND samples/ OUTPUT_VARIABLE release_sample_entries)
list(APPEND release_inputs ${release_sample_inputs})
set(release_targets menuedit cdmenu editor_help_files sample1 sample2 sample3 sample4)

# Both are written under another name and renamed when whole, so a failed
# build never leaves a truncated archive that looks finished.
add_custom_command(OUTPUT ${RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_stage} ${RELEASE_ZIP}.part
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release_stage}/samples ${RELEASE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${release_inputs} ${release_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${release_sample_inputs} ${release_stage}/samples
  # Entry times and modes from the commit, not from the build: the zip is the
  # same wherever and whenever it is made. Zip times are local, so UTC.
  COMMAND chmod -R u=rwX,go=rX ${release_stage}
  COMMAND find ${release_stage} -exec touch --no-dereference --date=@${SOURCE_DATE_EPOCH} {} +
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_stage} ${CMAKE_COMMAND} -E env TZ=UTC
          zip -q -X ${RELEASE_ZIP}.part ${release_files} ${release_sample_entries}
  COMMAND ${CMAKE_COMMAND} -E rename ${RELEASE_ZIP}.part ${RELEASE_ZIP}
  DEPENDS ${release_targets} ${release_inputs} ${SOURCE_DATE_EPOCH_FILE}
  COMMENT "Packing ${RELEASE_NAME}.zip"
  VERBATIM)

add_custom_command(OUTPUT ${RELEASE_SETUP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RELEASE_DIR}
  COMMAND makensis -V2 -WX -DVERSION=${PROJECT_VERSION} "-DCOPYRIGHT=${PRODUCT_COPYRIGHT}" -DDIST=${DIST_DIR}
          -DOUTFILE=${RELEASE_SETUP}.part
          ${CMAKE_SOURCE_DIR}/cmake/installer.nsi
  COMMAND ${CMAKE_COMMAND} -E rename ${RELEASE_SETUP}.part ${RELEASE_SETUP}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/installer.nsi ${release_targets} ${release_inputs}
  COMMENT "Building ${RELEASE_NAME}-setup.exe"
  VERBATIM)

add_custom_target(release ALL DEPENDS ${RELEASE_ZIP} ${RELEASE_SETUP})
