# The content check's models (third_party/nsfwjs), which the programs read from the folder
# content-model beside them, the midsized one from its subfolder mid: copied there in the build
# tree, so that the built programs and the tests find them as the installed ones do. The
# packages install the same files from QUILLANE_CONTENT_MODEL_FILES and
# QUILLANE_CONTENT_MID_MODEL_FILES; QUILLANE_NSFWJS_VERSION names the release in their notices.
set(QUILLANE_CONTENT_MODEL_FOLDER content-model)
set(QUILLANE_CONTENT_MODEL_SOURCE ${PROJECT_SOURCE_DIR}/third_party/nsfwjs)
set(QUILLANE_CONTENT_MODEL_FILES
  ${QUILLANE_CONTENT_MODEL_SOURCE}/model.json
  ${QUILLANE_CONTENT_MODEL_SOURCE}/group1-shard1of1
  ${QUILLANE_CONTENT_MODEL_SOURCE}/LICENSE)
set(QUILLANE_CONTENT_MID_MODEL_FOLDER mid)
set(QUILLANE_CONTENT_MID_MODEL_FILES
  ${QUILLANE_CONTENT_MODEL_SOURCE}/mid/model.json
  ${QUILLANE_CONTENT_MODEL_SOURCE}/mid/group1-shard1of2
  ${QUILLANE_CONTENT_MODEL_SOURCE}/mid/group1-shard2of2)
file(STRINGS ${QUILLANE_CONTENT_MODEL_SOURCE}/PACKAGE QUILLANE_NSFWJS_VERSION REGEX "^version=")
string(REPLACE "version=" "" QUILLANE_NSFWJS_VERSION "${QUILLANE_NSFWJS_VERSION}")

set(built_model_dir ${CMAKE_BINARY_DIR}/app/${QUILLANE_CONTENT_MODEL_FOLDER})
set(built_mid_model_dir ${built_model_dir}/${QUILLANE_CONTENT_MID_MODEL_FOLDER})
set(built_model_files)
foreach(file IN LISTS QUILLANE_CONTENT_MODEL_FILES)
  cmake_path(GET file FILENAME name)
  list(APPEND built_model_files ${built_model_dir}/${name})
endforeach()
foreach(file IN LISTS QUILLANE_CONTENT_MID_MODEL_FILES)
  cmake_path(GET file FILENAME name)
  list(APPEND built_model_files ${built_mid_model_dir}/${name})
endforeach()
add_custom_command(
  OUTPUT ${built_model_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${built_model_dir} ${built_mid_model_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILLANE_CONTENT_MODEL_FILES} ${built_model_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILLANE_CONTENT_MID_MODEL_FILES} ${built_mid_model_dir}
  DEPENDS ${QUILLANE_CONTENT_MODEL_FILES} ${QUILLANE_CONTENT_MID_MODEL_FILES}
  COMMENT "Copying the content models beside the programs"
  VERBATIM)
add_custom_target(quillane_content_model ALL DEPENDS ${built_model_files})
