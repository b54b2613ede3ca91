# The files of the 1.0.0 release for the upgrade test: this build's, each with
# a line added, so that the test tells which release a file came from.
#   cmake -DDIST=<dist> -DSTAGE=<folder> -P older_release_files.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(name MENUEDIT.EXE menu.chm license.txt SAMPLE1.EXE SAMPLE2.EXE SAMPLE3.EXE SAMPLE4.EXE)
  file(COPY_FILE ${DIST}/${name} ${STAGE}/${name})
  file(APPEND ${STAGE}/${name} "\r\nCD Menu Toolkit 1.0.0\r\n")
endforeach()
