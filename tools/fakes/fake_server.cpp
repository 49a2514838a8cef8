#include "fake_server.h"
