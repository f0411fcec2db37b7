# orvanta_subsystem(name deps...): builds src/<name> into two static libraries as soon as the
# folders hold a source file:
#   orvanta_<name>          its logic (src/<name>/*.cpp): Qt Core, Gui and Sql, no widgets;
#   orvanta_<name>_screens  its screens (src/<name>/screens/*.cpp): Qt Widgets on top.
# Its schema.sql and seed.sql files and its upgrade steps (migrations/NNNN-what.sql) are
# collected into ORVANTA_SCHEMA_FILES for the core's embedded schema; ORVANTA_SUBSYSTEMS keeps
# the order of the calls, which the schema follows.
#
# The logic cannot use widgets, as a fact of the build: it links no Qt Widgets; the build stops
# when a logic file includes a Qt Widgets, Print Support or Charts header or anything under a
# screens/ folder (orvanta_<name>_nowidgets); and every object of it links into
# orvanta_<name>_linkcheck with its logic dependencies only, so a call into widgets or a screens
# library stops the build.
set(ORVANTA_LIBS "")
set(ORVANTA_SCHEMA_FILES "")
set(ORVANTA_SUBSYSTEMS "")
# Qt headers that bring widgets, by folder: <QtWidgets/...> or a bare <QName> found there.
set(ORVANTA_WIDGET_HEADER_DIRS "")
foreach(module QtWidgets QtPrintSupport QtCharts)
  list(APPEND ORVANTA_WIDGET_HEADER_DIRS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/${module}")
endforeach()
if(NOT EXISTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtWidgets/QWidget")
  message(FATAL_ERROR "Qt Widgets headers not found where expected; the logic check needs them.")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/WidgetIncludes.cmake")

function(orvanta_subsystem name)
  set(dir "${CMAKE_SOURCE_DIR}/src/${name}")
  list(APPEND ORVANTA_SUBSYSTEMS ${name})
  set(ORVANTA_SUBSYSTEMS "${ORVANTA_SUBSYSTEMS}" PARENT_SCOPE)
  file(GLOB migrations CONFIGURE_DEPENDS "${dir}/migrations/*.sql")
  list(APPEND ORVANTA_SCHEMA_FILES ${migrations})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  file(GLOB screen_sources CONFIGURE_DEPENDS "${dir}/screens/*.cpp" "${dir}/screens/*.h")
  foreach(f schema.sql schema.sqlite.sql schema.pgsql.sql seed.sql)
    if(EXISTS "${dir}/${f}")
      list(APPEND ORVANTA_SCHEMA_FILES "${dir}/${f}")
    endif()
  endforeach()
  set(ORVANTA_SCHEMA_FILES "${ORVANTA_SCHEMA_FILES}" PARENT_SCOPE)
  if(sources)
    add_library(orvanta_${name} STATIC ${sources})
    target_include_directories(orvanta_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    # Checked again whenever a logic file changes, before the library builds.
    set(check "${CMAKE_BINARY_DIR}/nowidgets/${name}.cmake")
    file(CONFIGURE OUTPUT "${check}" CONTENT
      "set(ORVANTA_WIDGET_HEADER_DIRS \"${ORVANTA_WIDGET_HEADER_DIRS}\")\nset(logic_files \"${sources}\")\n")
    add_custom_command(OUTPUT "${check}.ok"
      COMMAND ${CMAKE_COMMAND} "-DCHECK=${check}" -P "${CMAKE_SOURCE_DIR}/cmake/CheckNoWidgets.cmake"
      COMMAND ${CMAKE_COMMAND} -E touch "${check}.ok"
      DEPENDS ${sources} "${check}" "${CMAKE_SOURCE_DIR}/cmake/CheckNoWidgets.cmake"
              "${CMAKE_SOURCE_DIR}/cmake/WidgetIncludes.cmake"
      COMMENT "Checking that ${name}'s logic includes no widgets" VERBATIM)
    add_custom_target(orvanta_${name}_nowidgets DEPENDS "${check}.ok")
    add_dependencies(orvanta_${name} orvanta_${name}_nowidgets)
    target_link_libraries(orvanta_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql)
    foreach(dep ${ARGN})
      if(TARGET orvanta_${dep})
        target_link_libraries(orvanta_${name} PUBLIC orvanta_${dep})
      endif()
    endforeach()
    add_executable(orvanta_${name}_linkcheck "${CMAKE_SOURCE_DIR}/cmake/LinkCheck.cpp")
    target_link_libraries(orvanta_${name}_linkcheck PRIVATE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,orvanta_${name}>")
    list(APPEND ORVANTA_LIBS orvanta_${name})
  endif()
  if(screen_sources)
    add_library(orvanta_${name}_screens STATIC ${screen_sources})
    target_include_directories(orvanta_${name}_screens PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(orvanta_${name}_screens PUBLIC
      Qt6::Core Qt6::Gui Qt6::Sql Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
    if(TARGET orvanta_${name})
      target_link_libraries(orvanta_${name}_screens PUBLIC orvanta_${name})
    endif()
    foreach(dep ${ARGN})
      foreach(lib orvanta_${dep} orvanta_${dep}_screens)
        if(TARGET ${lib})
          target_link_libraries(orvanta_${name}_screens PUBLIC ${lib})
        endif()
      endforeach()
    endforeach()
    list(APPEND ORVANTA_LIBS orvanta_${name}_screens)
  endif()
  set(ORVANTA_LIBS "${ORVANTA_LIBS}" PARENT_SCOPE)
endfunction()
