# The layer guard: a folder of headers, searched before the system's own, that stands in for every
# header of the web engine, Qt Network, Qt Quick, libcurl, libsodium and Xlib (and for QProcess), each
# one a compile error. A target built behind it reaches those libraries only through platform/'s own
# headers, whatever include path a file tries (<QWebEngineView>, <QtWebEngineCore/...>, <curl/curl.h>).
set(TELVORIX_LAYER_GUARD_DIR ${CMAKE_BINARY_DIR}/layer_guard)

function(telvorix_guard_header name)
  set(TELVORIX_GUARDED_HEADER ${name})
  file(CONFIGURE OUTPUT ${TELVORIX_LAYER_GUARD_DIR}/${name} @ONLY CONTENT
"#error \"<@TELVORIX_GUARDED_HEADER@>: app/, settings/, panel/, about/ and shared/ reach the web engine, \
curl, libsodium and X11 only through platform/'s own headers\"
")
endfunction()

# Every header directly in `dir`, guarded under `prefix` and, for Qt's modules, also by its bare name.
function(telvorix_guard_headers_in dir prefix bare)
  file(GLOB headers LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  if(NOT headers)
    message(FATAL_ERROR "layer guard: no headers in ${dir}")
  endif()
  foreach(header IN LISTS headers)
    telvorix_guard_header(${prefix}${header})
    if(bare)
      telvorix_guard_header(${header})
    endif()
  endforeach()
endfunction()

function(telvorix_guard_qt_module module)
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(dir MATCHES "/Qt${module}$")
      telvorix_guard_headers_in(${dir} Qt${module}/ TRUE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "layer guard: no include folder of Qt6::${module} in ${dirs}")
endfunction()

foreach(module WebEngineCore WebEngineWidgets Network Quick QuickWidgets)
  telvorix_guard_qt_module(${module})
endforeach()
foreach(name QProcess QtCore/QProcess QtCore/qprocess.h)
  telvorix_guard_header(${name})
endforeach()

find_path(TELVORIX_CURL_HEADERS curl/curl.h HINTS ${CURL_INCLUDE_DIRS} REQUIRED)
telvorix_guard_headers_in(${TELVORIX_CURL_HEADERS}/curl curl/ FALSE)
find_path(TELVORIX_SODIUM_HEADERS sodium.h HINTS ${SODIUM_INCLUDE_DIRS} REQUIRED)
telvorix_guard_header(sodium.h)
telvorix_guard_headers_in(${TELVORIX_SODIUM_HEADERS}/sodium sodium/ FALSE)
telvorix_guard_headers_in(${X11_INCLUDE_DIR}/X11 X11/ FALSE)
telvorix_guard_headers_in(${X11_INCLUDE_DIR}/X11/extensions X11/extensions/ FALSE)

# Builds `target` behind the guard.
function(telvorix_layer_guard target)
  target_include_directories(${target} BEFORE PRIVATE ${TELVORIX_LAYER_GUARD_DIR})
endfunction()
