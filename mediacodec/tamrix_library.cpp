// libTamrix.so is the whole of tamrix_core (exports.cpp holds the exported
// functions); its version script (tamrix.map) keeps every other name inside.
