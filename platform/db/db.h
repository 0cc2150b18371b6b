// Database access: COM initialisation, _com_error and the ADO objects over
// ODBC, with the translation of ADO connection strings and the dialects.
#pragma once

#include "platform/db/ado.h"
#include "platform/db/com.h"
#include "platform/db/com_error.h"
#include "platform/db/connection_string.h"
#include "platform/db/dialect.h"
