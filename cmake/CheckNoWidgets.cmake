# cmake -DCHECK=<file> -P CheckNoWidgets.cmake: stops the build when a logic file includes a
# widget or screens header. CHECK sets ORVANTA_WIDGET_HEADER_DIRS and logic_files.
include("${CHECK}")
include("${CMAKE_CURRENT_LIST_DIR}/WidgetIncludes.cmake")
foreach(file ${logic_files})
  orvanta_widget_include(widget "${file}")
  if(widget)
    message(FATAL_ERROR "${file}: logic uses no widgets (${widget}); "
                        "move this code to its screens library (screens/).")
  endif()
endforeach()
