# Makes one asset package with Emscripten's file packager: SOURCE (a staged folder) mounted at
# /assets, written as NAME.data with its loader NAME.js in SITE. The packager is run inside SITE
# with the bare name, since it writes the name it is given into the loader (the run dependency's
# name and the file it downloads): a path of the build machine has no business in the page.
execute_process(
    COMMAND ${PACKAGER} ${NAME}.data --preload ${SOURCE}@/assets --js-output=${NAME}.js --no-node
    WORKING_DIRECTORY ${SITE}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "file_packager failed for ${NAME} (${status}):\n${output}")
endif()
