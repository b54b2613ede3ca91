# Compiler set-up shared by the two builds.
if(WIN32)
  enable_language(RC)
  # Tests run under Wine; the wrapper carries the prefix that lives in this build tree.
  set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  add_link_options(-static)
else()
  set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SANITIZERS} -Wall -Wextra)
  add_link_options(${SANITIZERS})
endif()

# Code that goes into the shipped programs: small, no exceptions, no RTTI.
function(product_code target)
  if(WIN32)
    target_compile_options(${target} PRIVATE -Os -Wall -Wextra -fno-exceptions -fno-rtti
      -fno-asynchronous-unwind-tables -fno-stack-protector -ffunction-sections
      -mpreferred-stack-boundary=2 -fomit-frame-pointer -fno-ident)
  endif()
endfunction()

# A Windows program written to dist/ under its upper-case 8.3 name.
function(disc_program target name)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} SUFFIX ".EXE" WIN32_EXECUTABLE ON
    RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR})
  product_code(${target})
  target_link_options(${target} PRIVATE -s -Wl,--gc-sections)
endfunction()

# A console program in dist/ under its upper-case 8.3 name.
function(console_program target name)
  disc_program(${target} ${name})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE OFF)
endfunction()

# A program without the C runtime: its own entry point, Win32 calls only.
function(without_c_runtime target entry)
  target_link_options(${target} PRIVATE -nostdlib -nostartfiles -Wl,-e,${entry}
    -Wl,--disable-dynamicbase -Wl,--disable-reloc-section)
  target_link_libraries(${target} PRIVATE nocrt gcc)
endfunction()
