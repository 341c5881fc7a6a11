# Writes the software-centre description the install ships: cmake -DFROM=... -DTO=... -DWEB_HOME=...
# -P Metainfo.cmake. The part between the WEB HOME marks (the homepage and the screenshots) is kept
# with WEB_HOME put in for @WEB_HOME@ when the game has a published site, and left out while it has
# none, so the description never names an address nobody serves. The marks themselves go.

cmake_policy(VERSION 3.25)

file(READ "${FROM}" text)
string(REGEX MATCH "  <!-- WEB HOME:[^>]*-->\n" opening "${text}")
set(closing "  <!-- WEB HOME END -->\n")
string(FIND "${text}" "${opening}" begin)
string(FIND "${text}" "${closing}" end)
if(opening STREQUAL "" OR end LESS begin)
    message(FATAL_ERROR "${FROM}: no WEB HOME part")
endif()
string(LENGTH "${opening}" openingLength)
string(LENGTH "${closing}" closingLength)
math(EXPR inside "${begin} + ${openingLength}")
math(EXPR insideLength "${end} - ${inside}")
math(EXPR after "${end} + ${closingLength}")
string(SUBSTRING "${text}" 0 ${begin} head)
string(SUBSTRING "${text}" ${inside} ${insideLength} web)
string(SUBSTRING "${text}" ${after} -1 tail)
if(WEB_HOME STREQUAL "")
    set(web "")
elseif(NOT WEB_HOME MATCHES "^https://[^/ ]+")
    message(FATAL_ERROR "LUMI_WEB_HOME must be an https:// address, not '${WEB_HOME}'")
else()
    string(REGEX REPLACE "/$" "" WEB_HOME "${WEB_HOME}")
    string(REPLACE "@WEB_HOME@" "${WEB_HOME}" web "${web}")
endif()
file(WRITE "${TO}.part" "${head}${web}${tail}")
# Whole at its name or absent.
file(RENAME "${TO}.part" "${TO}")
