# orvanta_widget_include(out file): the file's first include of a widget header (Qt Widgets,
# Print Support or Charts: <QtWidgets/...>, or a bare <QName> found in one of
# ORVANTA_WIDGET_HEADER_DIRS) or of a screens/ header; an empty text when there is none.
function(orvanta_widget_include out file)
  set(found "")
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT found AND line MATCHES "screens/|<Qt(Widgets|PrintSupport|Charts)[/>]")
      set(found "${line}")
    elseif(NOT found AND line MATCHES "<(Q[A-Za-z]+)>")
      foreach(dir ${ORVANTA_WIDGET_HEADER_DIRS})
        if(EXISTS "${dir}/${CMAKE_MATCH_1}")
          set(found "${line}")
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
