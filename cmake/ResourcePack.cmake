# zr_embed_pack(<target>): links ${CMAKE_BINARY_DIR}/res.vdat into <target>; the program
# reads it through F2::io::embeddedPack() (engine/io/EmbeddedPack.h).
#
# The pack is built by the pack tool (zrpack) from resources/ and the system files listed
# below, again whenever one of them changes. zrpack also writes a C stub that pulls the
# pack in with .incbin; the rule lives here, in the top directory, so that targets of
# any folder can embed it.

set(ZR_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)
set(ZR_RESOURCE_PACK ${CMAKE_BINARY_DIR}/res.vdat)
set(ZR_RESOURCE_STUB ${CMAKE_BINARY_DIR}/generated/res_vdat_embed.c)
# Pack name = file on this machine, from Debian's font packages (tools/setup.sh installs them):
# fonts-dejavu-core (the stand-ins of the system's fallback faces), fonts-roboto-unhinted (the interface),
# fonts-firacode and fonts-noto-mono (code), fonts-noto-core (Thai, Arabic, Devanagari, Bengali) and
# fonts-wqy-microhei (Chinese, Japanese and Korean in one 5 MB collection).
set(_roboto /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
set(_noto /usr/share/fonts/truetype/noto)
set(ZR_PACK_SYSTEM_FILES
    "fonts/DejaVuSans.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "fonts/DejaVuSans-Bold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "default.ttf=${_roboto}/Roboto-Regular.ttf"
    "robotobold.ttf=${_roboto}/Roboto-Bold.ttf"
    "robotothin.ttf=${_roboto}/Roboto-Thin.ttf"
    "FiraCode-Regular.ttf=/usr/share/fonts/truetype/firacode/FiraCode-Regular.ttf"
    "NotoMono-Regular.ttf=${_noto}/NotoMono-Regular.ttf"
    "NotoSansThai-Regular.ttf=${_noto}/NotoSansThai-Regular.ttf"
    "NotoSansThai-Bold.ttf=${_noto}/NotoSansThai-Bold.ttf"
    "NotoSansArabic-Regular.ttf=${_noto}/NotoSansArabic-Regular.ttf"
    "NotoSansArabic-Bold.ttf=${_noto}/NotoSansArabic-Bold.ttf"
    "NotoSansDevanagari-Regular.ttf=${_noto}/NotoSansDevanagari-Regular.ttf"
    "NotoSansDevanagari-Bold.ttf=${_noto}/NotoSansDevanagari-Bold.ttf"
    "NotoSansBengali-Regular.ttf=${_noto}/NotoSansBengali-Regular.ttf"
    "NotoSansBengali-Bold.ttf=${_noto}/NotoSansBengali-Bold.ttf"
    "fonts/wqy-microhei.ttc=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
# The emoji of the bitmap font are rendered from fonts-noto-color-emoji (colour bitmap strikes): those of
# tools/pack/emoji-atlas.txt into the emoji atlas, the others as images of their own; the stand-in of the
# system face gives the emoji up to it.
set(ZR_PACK_EMOJI_FONT ${_noto}/NotoColorEmoji.ttf)
set(ZR_PACK_EMOJI_ATLAS ${CMAKE_SOURCE_DIR}/tools/pack/emoji-atlas.txt)
set(ZR_PACK_EMOJI_YIELDING_FACE "fonts/DejaVuSans.ttf")

function(_zr_define_resource_pack)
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
      message(WARNING "Resource pack: ${_file} is missing (run tools/setup.sh); packing without it")
    endif()
  endforeach()
  set(_emoji)
  if(EXISTS "${ZR_PACK_EMOJI_FONT}")
    set(_emoji --emoji ${ZR_PACK_EMOJI_FONT} --emoji-atlas ${ZR_PACK_EMOJI_ATLAS}
               --emoji-yield ${ZR_PACK_EMOJI_YIELDING_FACE})
    list(APPEND _extraFiles "${ZR_PACK_EMOJI_FONT}" "${ZR_PACK_EMOJI_ATLAS}")
  else()
    message(WARNING "Resource pack: ${ZR_PACK_EMOJI_FONT} is missing (run tools/setup.sh); packing without emoji")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated ${ZR_RESOURCE_DIR})
  # Rewritten only when the list changes, so that removing a resource rebuilds the pack too.
  string(REPLACE ";" "\n" _listing "${_resources};${_extra};${_emoji}")
  set(_listingFile ${CMAKE_BINARY_DIR}/generated/res_vdat_files.txt)
  file(CONFIGURE OUTPUT ${_listingFile} CONTENT "${_listing}\n" @ONLY)
  # zrpack is defined later (tools/pack); target names resolve when the build is generated.
  add_custom_command(
    OUTPUT ${ZR_RESOURCE_PACK} ${ZR_RESOURCE_STUB}
    COMMAND zrpack --c-stub ${ZR_RESOURCE_STUB} --shaders ${ZR_RESOURCE_DIR}/shaders-src
            ${ZR_RESOURCE_DIR}/shaders-src/variants.txt ${_emoji} ${ZR_RESOURCE_PACK} ${ZR_RESOURCE_DIR} ${_extra}
    DEPENDS zrpack ${_resources} ${_extraFiles} ${_listingFile}
    COMMENT "Packing resources into res.vdat"
    VERBATIM)
  add_custom_target(zr_resource_pack DEPENDS ${ZR_RESOURCE_PACK} ${ZR_RESOURCE_STUB})
endfunction()
_zr_define_resource_pack()

function(zr_embed_pack target)
  target_sources(${target} PRIVATE ${ZR_RESOURCE_STUB})
  set_source_files_properties(${ZR_RESOURCE_STUB} TARGET_DIRECTORY ${target}
                              PROPERTIES GENERATED TRUE OBJECT_DEPENDS ${ZR_RESOURCE_PACK}
                                         SKIP_PRECOMPILE_HEADERS ON)
  add_dependencies(${target} zr_resource_pack)
endfunction()
