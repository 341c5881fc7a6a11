# Copies what the game reads from a native build's resources folder (FROM) into TO: pictures,
# sounds, particle definitions and the manifest, without the contact sheets and CMake's own files.
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
file(GLOB files LIST_DIRECTORIES false ${FROM}/*.png ${FROM}/*.mp3 ${FROM}/*.plist)
list(FILTER files EXCLUDE REGEX "/contact_sheet[^/]*$")
file(COPY ${files} DESTINATION ${TO})
# Last, so its presence stands for the whole set, as in the native folder.
file(COPY ${FROM}/manifest.json DESTINATION ${TO})
