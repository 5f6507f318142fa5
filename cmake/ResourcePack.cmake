# zr_embed_pack(<target>): builds ${CMAKE_BINARY_DIR}/res.vdat from resources/ and the
# system fonts listed below with the pack tool (zrpack), and links it into <target>.
# The program reads it through F2::io::embeddedPack() (engine/io/EmbeddedPack.h).
#
# The pack is rebuilt whenever a file under resources/ (or a listed font) changes; the
# generated C stub pulls it in with .incbin.

set(ZR_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)
set(ZR_RESOURCE_PACK ${CMAKE_BINARY_DIR}/res.vdat)
set(ZR_RESOURCE_STUB ${CMAKE_BINARY_DIR}/generated/res_vdat_embed.c)
# Pack name = file on this machine (Debian's fonts-dejavu-core).
set(ZR_PACK_SYSTEM_FILES
    "fonts/DejaVuSans.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "fonts/DejaVuSans-Bold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

function(zr_embed_pack target)
  if(NOT TARGET zr_resource_pack)
    file(GLOB_RECURSE _resources CONFIGURE_DEPENDS ${ZR_RESOURCE_DIR}/*)
    set(_extra)
    set(_extraFiles)
    foreach(_item ${ZR_PACK_SYSTEM_FILES})
      string(FIND "${_item}" "=" _eq)
      math(EXPR _fileStart "${_eq} + 1")
      string(SUBSTRING "${_item}" ${_fileStart} -1 _file)
      if(EXISTS "${_file}")
        list(APPEND _extra "${_item}")
        list(APPEND _extraFiles "${_file}")
      else()
        message(WARNING "Resource pack: ${_file} is missing (install fonts-dejavu-core); packing without it")
      endif()
    endforeach()
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
    add_custom_command(
      OUTPUT ${ZR_RESOURCE_PACK} ${ZR_RESOURCE_STUB}
      COMMAND zrpack --c-stub ${ZR_RESOURCE_STUB} ${ZR_RESOURCE_PACK} ${ZR_RESOURCE_DIR} ${_extra}
      DEPENDS zrpack ${_resources} ${_extraFiles}
      COMMENT "Packing resources into res.vdat"
      VERBATIM)
    add_custom_target(zr_resource_pack DEPENDS ${ZR_RESOURCE_PACK} ${ZR_RESOURCE_STUB})
  endif()
  target_sources(${target} PRIVATE ${ZR_RESOURCE_STUB})
  set_source_files_properties(${ZR_RESOURCE_STUB} TARGET_DIRECTORY ${target}
                              PROPERTIES GENERATED TRUE OBJECT_DEPENDS ${ZR_RESOURCE_PACK})
  add_dependencies(${target} zr_resource_pack)
endfunction()
