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
  # No folder of this machine in what is built: two trees give the same bytes.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
else()
  set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SANITIZERS} -Wall -Wextra)
  add_link_options(${SANITIZERS})
endif()

# Code that goes into the shipped programs: small, no exceptions, no RTTI.
# Natively it carries coverage counters, which guide the fuzz targets through
# it (only it: counters in the test libraries would slow every input).
function(product_code target)
  if(WIN32)
    target_compile_options(${target} PRIVATE -Os -Wall -Wextra -fno-exceptions -fno-rtti
      -fno-asynchronous-unwind-tables -fno-stack-protector -ffunction-sections
      -mpreferred-stack-boundary=2 -fomit-frame-pointer -fno-ident)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# The player's code and the libraries it links: -Oz and link-time optimisation
# keep MENU.EXE inside its budget. The objects are fat, so the editor and the
# tests link the same libraries as plain code.
# Without stack probes GCC pushes call arguments instead of storing them, a
# fifth of the player's code. GCC probes no frame under 4000 bytes anyway;
# a larger one would now skip the guard page, so it stops the build instead.
set(PLAYER_BUDGET_FLAGS -Oz -flto -mno-stack-arg-probe -Werror=frame-larger-than=3999)
function(player_budget_code target)
  if(WIN32)
    target_compile_options(${target} PRIVATE ${PLAYER_BUDGET_FLAGS} -ffat-lto-objects)
  endif()
endfunction()

# A Windows program written to dist/ under its upper-case 8.3 name; a program
# that ships follows it with program_identity().
function(disc_program target name)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} SUFFIX ".EXE" WIN32_EXECUTABLE ON
    RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR})
  product_code(${target})
  target_link_options(${target} PRIVATE -s -Wl,--gc-sections)
  # The linker stamps the PE header with SOURCE_DATE_EPOCH when it is set
  # (Debian's binutils), else with the time of the link.
  foreach(lang C CXX)
    set_property(TARGET ${target} PROPERTY ${lang}_LINKER_LAUNCHER
                 ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH})
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SOURCE_DATE_EPOCH_FILE})
endfunction()

# The application manifest and the version information of a program that
# ships, one line after its disc_program():
#   program_identity(menuedit "CD menu editor" VISUAL_STYLES)
# CDMENU.EXE needs no more than program_identity(cdmenu "<its description>"
# VISUAL_STYLES); tests/release/program_identity_test.cpp expects both of every
# program in dist/. The manifest runs the program asInvoker (no elevation, no
# redirected writes under Program Files) and names Vista to Windows 10/11.
# VISUAL_STYLES asks for common controls 6; leave it out where a window must
# keep its classic look to the pixel. DPI_AWARE declares per-monitor awareness
# (version 2, then version 1, then system-wide on older systems): the program
# scales its own painted positions, so Windows need not stretch it blurred.
# Windows reads these two elements only in their http:// namespaces.
function(program_identity target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 identity "VISUAL_STYLES;DPI_AWARE" "" "")
  get_target_property(identity_name ${target} OUTPUT_NAME)
  if(NOT identity_name)
    string(TOUPPER ${target} identity_name)
  endif()
  set(identity_description "${description}")
  set(identity_styles "")
  if(identity_VISUAL_STYLES)
    set(identity_styles "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" \
name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"*\" \
publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/></dependentAssembly></dependency>\n")
  endif()
  set(identity_dpi "")
  if(identity_DPI_AWARE)
    set(identity_dpi "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>\
<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\
<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>\
</windowsSettings></application>\n")
  endif()
  set(identity_manifest ${CMAKE_CURRENT_BINARY_DIR}/${identity_name}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${identity_manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program_identity.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${identity_name}_identity.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${identity_name}_identity.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${identity_name}_identity.rc
                              PROPERTIES OBJECT_DEPENDS ${identity_manifest})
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
