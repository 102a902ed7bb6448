# Stages the distribution folder the set-up installs from: the deliverables, the
# barcode font and the data files of the build's bin folder. Never a settings file.
foreach(name OrnavikKivo SETUP_KIVO OrnavikLibKivo.so Docbridge.so Sheetbridge.so Calcform.so
        Tabsource.so Textsource.so OrnavikEAN13.ttf)
    file(COPY_FILE ${BIN_DIR}/${name} ${DIST_DIR}/${name} ONLY_IF_DIFFERENT)
endforeach()
file(COPY ${BIN_DIR}/data/ DESTINATION ${DIST_DIR})
