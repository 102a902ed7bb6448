# Helpers shared by the folders' build files.

# A static library of every unit (.cpp) of the calling folder, less the deliverables'
# entry files named in EXCLUDE. An empty folder gives an interface library.
function(ornavik_unit_library target)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(entry IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
    endforeach()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    endif()
endfunction()

# A module loaded with dlopen: "<name>.so" in the bin folder, exporting exactly what
# its version script names and nothing else. Its sources see the export list of
# foundation/ModuleExports.h for the module named by EXPORTS_OF (default: name).
function(ornavik_module name)
    cmake_parse_arguments(ARG "" "VERSION_SCRIPT;EXPORTS_OF" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_EXPORTS_OF)
        set(ARG_EXPORTS_OF ${name})
    endif()
    string(TOUPPER ${ARG_EXPORTS_OF} exportsOf)
    add_library(${name} MODULE ${ARG_SOURCES})
    target_compile_definitions(${name} PRIVATE ORNAVIK_MODULE_${exportsOf})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" LINK_DEPENDS ${ARG_VERSION_SCRIPT})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--version-script=${ARG_VERSION_SCRIPT})
endfunction()
