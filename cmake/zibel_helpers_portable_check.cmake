# zibel_add_portable_check(): the windows preset compiles every portable file of the core once more,
# with Win32 forbidden, as the object library zibel_core_portable_check (part of the default build,
# so CI builds it). Every source of zibel_core and zibel_core_inert and every header of the core
# folders that is not a _win.h is compiled with:
#   - a shim folder searched before the system's headers, whose windows.h (and the other top-level
#     Win32 headers) stops the compile with #error;
#   - cmake/portable_check/no_windows.h forced in first, which marks the real windows.h as read.
# A portable file that includes <windows.h> therefore fails the build. Call it after every folder
# has added its sources.
function(zibel_add_portable_check)
  if(NOT WIN32)
    return()
  endif()
  set(check_dir ${PROJECT_BINARY_DIR}/portable_check)
  foreach(header windows windef winbase winuser wingdi shellapi objbase ole2 commctrl)
    file(CONFIGURE OUTPUT ${check_dir}/shim/${header}.h CONTENT
"// Found before the system's headers while the portable core is checked. The portable core builds
// for both platforms and never uses Win32: move the code that needs <${header}.h> to a _win.cpp.
#error \"a portable file of the core includes <${header}.h>\"
")
  endforeach()

  get_target_property(sources zibel_core SOURCES)
  get_target_property(inert_sources zibel_core_inert SOURCES)
  list(APPEND sources ${inert_sources})
  # Each portable header on its own, so that one no source includes is checked too.
  foreach(dir content judge media board)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    foreach(header IN LISTS headers)
      if(header MATCHES "_win\\.h$")
        continue()
      endif()
      string(MAKE_C_IDENTIFIER ${header} name)
      file(CONFIGURE OUTPUT ${check_dir}/headers/${name}.cpp CONTENT "#include \"${header}\"\n")
      list(APPEND sources ${check_dir}/headers/${name}.cpp)
    endforeach()
  endforeach()

  add_library(zibel_core_portable_check OBJECT ${sources})
  target_include_directories(zibel_core_portable_check BEFORE PRIVATE ${check_dir}/shim)
  target_include_directories(zibel_core_portable_check PRIVATE ${PROJECT_SOURCE_DIR}
                             ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(zibel_core_portable_check PRIVATE
                         -include ${PROJECT_SOURCE_DIR}/cmake/portable_check/no_windows.h)
  add_dependencies(zibel_core_portable_check zibel_settings)
endfunction()
