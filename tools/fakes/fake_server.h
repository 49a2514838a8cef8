// Scripted HTTP endpoints on 127.0.0.1 for tests and the local demo.
#pragma once
