# cmake -DSQLITE3=<sqlite3 program> -DSCHEMA=<script> -DOUT=<database file> -P make_template.cmake
# Builds the database beside OUT and moves it into place only when it is complete.
set(tmp ${OUT}.part)
file(REMOVE ${tmp})
execute_process(COMMAND ${SQLITE3} -bail ${tmp}
                INPUT_FILE ${SCHEMA}
                RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err)
  file(REMOVE ${tmp})
  message(FATAL_ERROR "schema ${SCHEMA} failed: ${err}")
endif()
file(RENAME ${tmp} ${OUT})
