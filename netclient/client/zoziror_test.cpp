#include "netclient/client/client_test_support.h"
