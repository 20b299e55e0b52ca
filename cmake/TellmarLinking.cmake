# How the program, its modules and its tests are linked, kept apart from the build helpers: a binary records only
# the shared libraries it calls, and the web view (with the web engine behind it, about eighty libraries) is
# linked only where it is used, into the page-viewer module that the program loads when a web page is first shown.
include_guard(GLOBAL)

add_link_options("LINKER:--as-needed")

if(TARGET tellmar_wx AND NOT TARGET tellmar_wx_webview)
  get_target_property(tellmar_wx_libs tellmar_wx INTERFACE_LINK_LIBRARIES)
  set(tellmar_webview_libs ${tellmar_wx_libs})
  list(FILTER tellmar_webview_libs INCLUDE REGEX "webview")
  list(FILTER tellmar_wx_libs EXCLUDE REGEX "webview")
  set_target_properties(tellmar_wx PROPERTIES INTERFACE_LINK_LIBRARIES "${tellmar_wx_libs}")
  add_library(tellmar_wx_webview INTERFACE)
  target_link_libraries(tellmar_wx_webview INTERFACE ${tellmar_webview_libs} tellmar_wx)
endif()
