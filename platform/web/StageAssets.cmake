# Copies what the game reads from a native build's resources folder (FROM) in two sets, one a
# package: BASE holds the sounds, the particle definitions, the manifest and every density-1
# picture, DENSITY2 every "@2x" picture, which only a page drawn above density 1 downloads. The
# contact sheets stay behind; the app icons go to ICONS (the site), for the web app manifest, and
# the splash picture there too, as the loading card's.
foreach(dir ${BASE} ${DENSITY2})
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
endforeach()
file(GLOB files LIST_DIRECTORIES false ${FROM}/*.png ${FROM}/*.mp3 ${FROM}/*.plist)
list(FILTER files EXCLUDE REGEX "/(contact_sheet|app_icon_)[^/]*$")
set(density2 ${files})
list(FILTER density2 INCLUDE REGEX "@2x\\.png$")
list(FILTER files EXCLUDE REGEX "@2x\\.png$")
file(COPY ${files} DESTINATION ${BASE})
file(COPY ${density2} DESTINATION ${DENSITY2})
file(GLOB icons LIST_DIRECTORIES false ${FROM}/app_icon_*.png)
if(NOT icons)
    message(FATAL_ERROR "${FROM} holds no app icons (app_icon_*.png): the generator is older than this build")
endif()
file(COPY ${icons} DESTINATION ${ICONS})
if(NOT EXISTS ${FROM}/text/languages.txt OR NOT EXISTS ${FROM}/text/page-words.json)
    message(FATAL_ERROR "${FROM}/text holds no built catalogues: build lumirelle_text_assets first")
endif()
file(MAKE_DIRECTORY ${BASE}/text)
file(COPY ${FROM}/text/catalogues ${FROM}/text/fonts DESTINATION ${BASE}/text)
file(READ ${FROM}/text/page-words.json words)
file(WRITE ${SITE}/lumirelle-words.js
    "// The page's own words in every language the game speaks, made by the build from the game's\n"
    "// catalogues (their \"page\" messages), keyed by the English.\n"
    "window.lumirelleWords = ${words};\n")
# The splash's picture is the loading card's (lumirelle.css): a file of the site of its own, so the
# page shows it before any package has come.
foreach(suffix "" "@2x")
    if(NOT EXISTS ${FROM}/Default1${suffix}.png)
        message(FATAL_ERROR "${FROM} holds no Default1${suffix}.png, the splash picture the loading card shows")
    endif()
    file(COPY_FILE ${FROM}/Default1${suffix}.png ${ICONS}/loading${suffix}.png ONLY_IF_DIFFERENT)
endforeach()
# Last, so its presence stands for the whole set, as in the native folder.
file(COPY ${FROM}/manifest.json DESTINATION ${BASE})
