# Writes the site's service worker (SITE/sw.js) from TEMPLATE: the cache name is "lumirelle-" and
# a hash of every file the worker serves (PRECACHE, fetched on install, and ON_DEMAND, cached
# when first fetched), names and bytes, so a build that changes any of them gets a cache of its
# own and the old one is deleted when it takes over. ON_DEMAND's sizes go in too: a package of
# another build is told by its size.
set(digest "")
foreach(name ${PRECACHE} ${ON_DEMAND})
    if(NOT EXISTS ${SITE}/${name})
        message(FATAL_ERROR "the service worker would serve ${name}, which is not in ${SITE}")
    endif()
    file(SHA256 ${SITE}/${name} file_hash)
    string(APPEND digest "${name} ${file_hash}\n")
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 16 digest)
set(LUMI_SW_CACHE "lumirelle-${digest}")

set(LUMI_SW_PRECACHE "[")
set(separator "")
foreach(name ${PRECACHE})
    string(APPEND LUMI_SW_PRECACHE "${separator}\n    '${name}'")
    set(separator ",")
endforeach()
string(APPEND LUMI_SW_PRECACHE ",\n]")
set(LUMI_SW_ON_DEMAND "{")
foreach(name ${ON_DEMAND})
    file(SIZE ${SITE}/${name} size)
    string(APPEND LUMI_SW_ON_DEMAND "\n    '${name}': ${size},")
endforeach()
string(APPEND LUMI_SW_ON_DEMAND "\n}")
# Whole at its final name: written beside it, then moved over.
configure_file(${TEMPLATE} ${SITE}/sw.js.part @ONLY)
file(RENAME ${SITE}/sw.js.part ${SITE}/sw.js)
