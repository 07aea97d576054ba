# Our own targets build with warnings as errors; third-party headers come in as SYSTEM.
function(tavolin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  # GCC 12 reports false -Wrestrict overlaps inside std::string at -O3 (libstdc++ PR 105651).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A library made of every source below the given globs; an interface library while a
# layer has no sources of its own yet, so that its dependants still link.
function(tavolin_library name)
  cmake_parse_arguments(L "" "" "GLOBS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${L_GLOBS})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    tavolin_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# Qt's headers are most of what a Qt source costs to compile: targets on Qt read them
# once, precompiled.
function(tavolin_qt_precompiled target)
  target_precompile_headers(${target} PRIVATE <QObject> <QString> <QWidget> <QImage> <QPainter> <QApplication>
                            <string> <vector> <memory> <functional>)
  # With std::string precompiled, GCC 12 reports false -Warray-bounds, -Wstringop-overflow
  # and (at -O3) -Wstringop-overread overruns in its inlined copies of string literals
  # (the -Wrestrict family of the same bug).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()
