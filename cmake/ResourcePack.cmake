# zr_embed_pack(<target>): builds res.vdat from resources/ with the pack tool
# and links it into <target>. Filled in with the pack tool.
function(zr_embed_pack target)
endfunction()
